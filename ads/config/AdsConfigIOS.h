/*
 * Holds the iOS ids and app facts as optional text, so an absent value can be told from an empty
 * one. AdsConfigLoader writes the fields by name from the lines of the iOS ids file; the remote
 * document's values go to the Android record instead.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/content/Asset.h"

namespace OrbAds {

// The iOS build's ids and app facts. Filled from its ids file; nothing in the Android build
// reads it.
class AdsConfigIOS final : public Engine::DataAsset {
    ENGINE_TYPE("OrbAds.AdsConfigIOS")
public:
    // Starts as non-empty text, so a field that no line sets is neither absent nor empty.
    std::optional<std::string> LowBanner = "default";
    std::optional<std::string> BannerID = "default";
    std::optional<std::string> AppOpenID = "default";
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
    // Text here but an integer in the Android record, so this one can hold a value such as
    // "1.2.3".
    std::optional<std::string> BundleCode = "0";
    std::optional<std::string> APPID = "default";
    std::optional<std::string> PrivacyPolicy = "policylink";
    // AdsConfigLoader takes its download link from the Android record, not from this field.
    std::optional<std::string> JsonLink = "";

    void Reflect(Engine::Reflector& reflector) override;
};

}  // namespace OrbAds
