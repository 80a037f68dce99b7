/*
 * Makes the ads package known to the engine by adding its types to the registry it is handed, each
 * as either a component or a data asset. The template argument is the type itself, so a type added
 * to the package needs both its header included above and a call in the list.
 */
#include "ads/AdsTypes.h"

#include "ads/admob/GoogleAdsManager.h"
#include "ads/analytics/OrbAnalytics.h"
#include "ads/bootstrap/AdsLoader.h"
#include "ads/bootstrap/AdsSettings.h"
#include "ads/bootstrap/AppTracking.h"
#include "ads/bootstrap/AppstoreHandler.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/config/AdsConfigAndroid.h"
#include "ads/config/AdsConfigIOS.h"
#include "ads/config/AdsConfigLoader.h"
#include "ads/consent/GDPRManager.h"
#include "ads/facade/AdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/links/PopupView.h"
#include "ads/max/MaxAdsManager.h"
#include "ads/notifications/AppNotification.h"
#include "ads/notifications/AppNotifications.h"
#include "ads/notifications/NotificationController.h"
#include "ads/testpanel/TestAdsScript.h"
#include "engine/reflect/TypeRegistry.h"

namespace OrbAds {

void RegisterAdsTypes(Engine::TypeRegistry& types) {
    types.AddDataAsset<AdsConfigAndroid>();
    types.AddDataAsset<AdsConfigIOS>();
    types.AddComponent<AdsConfigLoader>();
    types.AddComponent<AdsManager>();
    types.AddComponent<GoogleAdsManager>();
    types.AddComponent<LevelPlayAdsManager>();
    types.AddComponent<MaxAdsManager>();
    types.AddComponent<GDPRManager>();
    types.AddComponent<OrbAnalytics>();
    types.AddComponent<NativeAdsManager>();
    types.AddComponent<NativeAdsController>();
    types.AddComponent<AdsLoader>();
    types.AddComponent<AdsSettings>();
    types.AddComponent<AppstoreHandler>();
    types.AddComponent<AppTracking>();
    types.AddComponent<PopupView>();
    // The plural AppNotifications is a data asset and the singular AppNotification a component, so
    // the two calls differ in kind and must not be swapped.
    types.AddDataAsset<AppNotifications>();
    types.AddComponent<AppNotification>();
    types.AddComponent<NotificationController>();
    types.AddComponent<TestAdsScript>();
}

}  // namespace OrbAds
