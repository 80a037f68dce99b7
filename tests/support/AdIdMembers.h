#pragma once

namespace TestSupport {

// The members of a remote ad-id document's element that name a unit or key of the Android
// record, in the record's order.
inline constexpr const char* AdIdMembers[] = {
    "LowBanner",          "BannerID",
    "AppOpenID",          "LowAppOpenID",
    "LowInterstitialID",  "InterstitialID",
    "RewardedID",         "RewardedInterstitial",
    "NativeBanner",       "LowNativeBanner",
    "AdmobAppID",         "AppLovinBannerID",
    "AppLovinAppOpenID",  "AppLovinInterstitialID",
    "AppLovinRewardedID", "AppLovinNativeBannerID",
    "LevelPlayKey",
};

}  // namespace TestSupport
