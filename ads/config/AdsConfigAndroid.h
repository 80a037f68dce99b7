#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/content/Asset.h"

namespace OrbAds {

// Every ad-unit id, network key and app fact of the Android build. A data asset; the loader
// overwrites its fields in memory from the ids files and the remote document. An id that is
// absent (none) or empty means there is no unit of that kind.
class AdsConfigAndroid final : public Engine::DataAsset {
    ENGINE_TYPE("OrbAds.AdsConfigAndroid")
public:
    std::optional<std::string> LowBanner = "default";
    std::optional<std::string> BannerID = "default";
    std::optional<std::string> AppOpenID = "default";
    std::optional<std::string> LowAppOpenID = "default";
    std::optional<std::string> LowInterstitialID = "default";
    std::optional<std::string> InterstitialID = "default";
    std::optional<std::string> RewardedID = "default";
    std::optional<std::string> RewardedInterstitial = "default";
    std::optional<std::string> NativeBanner = "default";
    std::optional<std::string> LowNativeBanner = "default";
    std::optional<std::string> AdmobAppID = "default";
    std::optional<std::string> AppLovinBannerID = "default";
    std::optional<std::string> AppLovinAppOpenID = "default";
    std::optional<std::string> AppLovinInterstitialID = "default";
    std::optional<std::string> AppLovinRewardedID = "default";
    std::optional<std::string> AppLovinNativeBannerID = "default";
    std::optional<std::string> AppLovinSDKKey = "default";
    std::optional<std::string> LevelPlayKey = "default";
    std::optional<std::string> AppName = "default";
    std::optional<std::string> PackageName = "default";
    std::optional<std::string> Version = "default";
    int32_t BundleCode = 1;
    std::optional<std::string> KeystoreName = "";
    // A build-signing secret: empty unless the build sets it, and never logged or written out.
    std::optional<std::string> KeystorePassword = "";
    std::optional<std::string> PrivacyPolicy = "policylink";
    std::optional<std::string> JsonLink = "";

    void Reflect(Engine::Reflector& reflector) override;
};

// An id's text, empty when it is absent.
inline const std::string& IdText(const std::optional<std::string>& id) {
    static const std::string none;
    return id ? *id : none;
}

}  // namespace OrbAds
