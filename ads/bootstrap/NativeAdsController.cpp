/*
 * Swaps the banner for the native ad while the component is enabled and swaps back when it is
 * disabled. Both handlers set the shared NativeAdsManager switches first, then call the managers.
 */
#include "ads/admob/GoogleAdsManager.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/facade/AdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/max/MaxAdsManager.h"

namespace OrbAds {

// A missing manager ends the step with a missing-object error, which the engine logs.

void NativeAdsController::OnEnable() {
    Engine::Ref<NativeAdsManager> native = NativeAdsManager::Instance();
    native->CanShowBanner = false;
    native->CanShowNative = true;
    GoogleAdsManager::Instance()->HideBanner();
    MaxAdsManager::Instance()->HideBanner();
    LevelPlayAdsManager::Instance()->HideBanner();
    // Comes after CanShowNative is set, because adapters make no native request while it is false.
    AdsManager::Instance()->ShowNativeAd();
}

void NativeAdsController::OnDisable() {
    Engine::Ref<NativeAdsManager> native = NativeAdsManager::Instance();
    native->CanShowBanner = true;
    native->CanShowNative = false;
    // Needs CanShowBanner to be true already, or the adapters would make no banner request.
    AdsManager::Instance()->ShowBanner();
    GoogleAdsManager::Instance()->HideNativeBanner();
    MaxAdsManager::Instance()->HideNativeBanner();
}

}  // namespace OrbAds
