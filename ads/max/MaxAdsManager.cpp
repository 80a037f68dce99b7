#include "ads/max/MaxAdsManager.h"

#include "ads/admob/GoogleAdsManager.h"
#include "ads/config/AdsConfigLoader.h"
#include "engine/object/MissingObjectError.h"
#include "engine/reflect/Reflector.h"

namespace OrbAds {

void MaxAdsManager::Reflect(Engine::Reflector& reflector) {
    reflector.Field("ShowDebug", ShowDebug);
}

void MaxAdsManager::Start() {
    if (auto loader = AdsConfigLoader::Instance()) {
        ads = loader->adsConfigAndroid;
    }
}

void MaxAdsManager::GetIds() {
    if (!ads) {
        throw Engine::MissingObjectError("OrbAds.AdsConfigAndroid");
    }
    AppOpenAdUnitId = IdText(ads->AppLovinAppOpenID);
    bannerAdUnitId = IdText(ads->AppLovinBannerID);
    adUnitId = IdText(ads->AppLovinInterstitialID);
    RewardedadUnitId = IdText(ads->AppLovinRewardedID);
    mrecAdUnitId = IdText(ads->AppLovinNativeBannerID);
}

void MaxAdsManager::AppOpenState(bool status) {
    GoogleAdsManager::Instance()->CanShowAppOpen = status;
}

}  // namespace OrbAds
