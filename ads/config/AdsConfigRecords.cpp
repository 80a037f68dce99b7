/*
 * Hands the fields of the Android and iOS ad-id records to the engine's reflector, each under a
 * text name equal to its member's name. The loader's SetField also addresses record fields by
 * name, so a renamed string matters beyond this code. The two lists are written out separately and
 * differ, so a field added to one record does not appear in the other.
 */
#include "ads/config/AdsConfigAndroid.h"
#include "ads/config/AdsConfigIOS.h"
#include "engine/reflect/Reflector.h"

namespace OrbAds {

// Besides the ids shared with iOS, this list has LowAppOpenID, LowInterstitialID and the two
// keystore fields. A new member needs its own call here to be passed to the reflector.
void AdsConfigAndroid::Reflect(Engine::Reflector& reflector) {
    reflector.Field("LowBanner", LowBanner);
    reflector.Field("BannerID", BannerID);
    reflector.Field("AppOpenID", AppOpenID);
    reflector.Field("LowAppOpenID", LowAppOpenID);
    reflector.Field("LowInterstitialID", LowInterstitialID);
    reflector.Field("InterstitialID", InterstitialID);
    reflector.Field("RewardedID", RewardedID);
    reflector.Field("RewardedInterstitial", RewardedInterstitial);
    reflector.Field("NativeBanner", NativeBanner);
    reflector.Field("LowNativeBanner", LowNativeBanner);
    reflector.Field("AdmobAppID", AdmobAppID);
    reflector.Field("AppLovinBannerID", AppLovinBannerID);
    reflector.Field("AppLovinAppOpenID", AppLovinAppOpenID);
    reflector.Field("AppLovinInterstitialID", AppLovinInterstitialID);
    reflector.Field("AppLovinRewardedID", AppLovinRewardedID);
    reflector.Field("AppLovinNativeBannerID", AppLovinNativeBannerID);
    // AdIdsData has no member of this name, so a remote element parsed into that struct cannot
    // carry a value for it.
    reflector.Field("AppLovinSDKKey", AppLovinSDKKey);
    reflector.Field("LevelPlayKey", LevelPlayKey);
    reflector.Field("AppName", AppName);
    reflector.Field("PackageName", PackageName);
    reflector.Field("Version", Version);
    reflector.Field("BundleCode", BundleCode);
    reflector.Field("KeystoreName", KeystoreName);
    reflector.Field("KeystorePassword", KeystorePassword);
    reflector.Field("PrivacyPolicy", PrivacyPolicy);
    reflector.Field("JsonLink", JsonLink);
}

// APPID appears in this list alone. AdIdsData does have LowAppOpenID and LowInterstitialID, but
// neither has an entry here, so code going through its names for both platforms must allow for
// that.
void AdsConfigIOS::Reflect(Engine::Reflector& reflector) {
    reflector.Field("LowBanner", LowBanner);
    reflector.Field("BannerID", BannerID);
    reflector.Field("AppOpenID", AppOpenID);
    reflector.Field("InterstitialID", InterstitialID);
    reflector.Field("RewardedID", RewardedID);
    reflector.Field("RewardedInterstitial", RewardedInterstitial);
    reflector.Field("NativeBanner", NativeBanner);
    reflector.Field("LowNativeBanner", LowNativeBanner);
    reflector.Field("AdmobAppID", AdmobAppID);
    reflector.Field("AppLovinBannerID", AppLovinBannerID);
    reflector.Field("AppLovinAppOpenID", AppLovinAppOpenID);
    reflector.Field("AppLovinInterstitialID", AppLovinInterstitialID);
    reflector.Field("AppLovinRewardedID", AppLovinRewardedID);
    reflector.Field("AppLovinNativeBannerID", AppLovinNativeBannerID);
    reflector.Field("AppLovinSDKKey", AppLovinSDKKey);
    reflector.Field("LevelPlayKey", LevelPlayKey);
    reflector.Field("AppName", AppName);
    reflector.Field("PackageName", PackageName);
    reflector.Field("Version", Version);
    reflector.Field("BundleCode", BundleCode);
    reflector.Field("APPID", APPID);
    reflector.Field("PrivacyPolicy", PrivacyPolicy);
    reflector.Field("JsonLink", JsonLink);
}

}  // namespace OrbAds
