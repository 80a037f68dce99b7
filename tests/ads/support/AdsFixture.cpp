/*
 * Gives the id fields of an Android ads record values that differ from one another, so an id seen
 * in a test shows which field it came from.
 */
#include "tests/ads/support/AdsFixture.h"

namespace AdsTests {

void FillTestIds(OrbAds::AdsConfigAndroid& ids) {
    // Assignment fills the optional whatever it held before: LowBanner becomes "test-LowBanner".
    // Field and name are passed separately, so each field needs its own line below and a matching
    // name.
    auto set = [](std::optional<std::string>& field, const char* name) {
        field = std::string("test-") + name;
    };
    set(ids.LowBanner, "LowBanner");
    set(ids.BannerID, "BannerID");
    set(ids.AppOpenID, "AppOpenID");
    set(ids.LowAppOpenID, "LowAppOpenID");
    set(ids.LowInterstitialID, "LowInterstitialID");
    set(ids.InterstitialID, "InterstitialID");
    set(ids.RewardedID, "RewardedID");
    set(ids.RewardedInterstitial, "RewardedInterstitial");
    set(ids.NativeBanner, "NativeBanner");
    set(ids.LowNativeBanner, "LowNativeBanner");
    set(ids.AdmobAppID, "AdmobAppID");
    set(ids.AppLovinBannerID, "AppLovinBannerID");
    set(ids.AppLovinAppOpenID, "AppLovinAppOpenID");
    set(ids.AppLovinInterstitialID, "AppLovinInterstitialID");
    set(ids.AppLovinRewardedID, "AppLovinRewardedID");
    set(ids.AppLovinNativeBannerID, "AppLovinNativeBannerID");
    set(ids.AppLovinSDKKey, "AppLovinSDKKey");
    set(ids.LevelPlayKey, "LevelPlayKey");
}

}  // namespace AdsTests
