#pragma once

#include <string>

#include "sdks/common/SdkEvent.h"

namespace Sdks::LevelPlay {

// Why a load or a show did not work.
struct Error {
    int Code = 0;
    std::string Description;
};

// The codes the SDK answers besides those of the network's policy (no fill, offline, failed
// show).
namespace ErrorCode {
// A load before Init, or after an initialisation that failed.
constexpr int NotInitialised = 601;
// A show while no ad of the kind is ready.
constexpr int NoAdToShow = 602;
}  // namespace ErrorCode

// What an ad's event tells about the ad.
struct AdInfo {
    std::string AdUnit;
    std::string AdNetwork;
    std::string InstanceName;
    // What the impression earned, in dollars; 0 before it was shown.
    double Revenue = 0;
};

// The placement a rewarded video ran in, with the reward it grants.
struct Placement {
    std::string Name;
    std::string RewardName;
    int RewardAmount = 0;
};

// One paid impression.
struct ImpressionData {
    std::string AdUnit;
    std::string AdNetwork;
    std::string InstanceName;
    std::string Placement;
    double Revenue = 0;
};

// The size a banner is requested at.
struct BannerSize {
    enum class Kind { Standard, Custom, Smart };
    // As a custom width: as wide as the screen.
    static constexpr int FullWidth = -1;

    Kind SizeKind = Kind::Standard;
    // Standard and custom sizes, in density-independent points.
    int Width = 320;
    int Height = 50;
    // The smart size only: sized to the screen, and adaptive to a custom width when set (0 for
    // none, FullWidth for the screen's width).
    bool Adaptive = false;
    int CustomWidth = 0;

    // 320 by 50.
    static BannerSize Standard() { return {}; }
    static BannerSize Custom(int width, int height) {
        return {Kind::Custom, width, height, false, 0};
    }
    // The SDK chooses by the screen.
    static BannerSize Smart() { return {Kind::Smart, 0, 0, false, 0}; }
};

enum class BannerPosition { Top, Bottom };

// The LevelPlay ads SDK. It keeps its ads itself: one interstitial and one rewarded video at a
// time, whose readiness is asked of it, and one banner. Calls come from the main thread; every
// answer is an event, raised later from the SDK's own thread, never before the call returns.
class LevelPlaySdk {
public:
    virtual ~LevelPlaySdk() = default;

    // Set before Init.
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    // Writes to the log what the SDK finds of its integration.
    virtual void ValidateIntegration() = 0;
    // Starts the SDK; SdkInitializationCompleted follows. Loads wait for it.
    virtual void Init(const std::string& appKey) = 0;
    // Whether the game is to be paused while a full-screen ad is up.
    virtual void SetPauseGame(bool pause) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // Replaces the banner with one of this size, shown at the position once loaded.
    virtual void LoadBanner(const BannerSize& size, BannerPosition position) = 0;
    virtual void DestroyBanner() = 0;

    // Opens the SDK's test suite over the game.
    virtual void LaunchTestSuite() = 0;

    SdkEvent<> SdkInitializationCompleted;
    SdkEvent<ImpressionData> ImpressionDataReady;

    SdkEvent<AdInfo> BannerAdLoaded;
    SdkEvent<Error> BannerAdLoadFailed;
    SdkEvent<AdInfo> BannerAdClicked;
    SdkEvent<AdInfo> BannerAdScreenPresented;
    SdkEvent<AdInfo> BannerAdScreenDismissed;
    SdkEvent<AdInfo> BannerAdLeftApplication;

    SdkEvent<AdInfo> InterstitialAdReady;
    SdkEvent<Error> InterstitialAdLoadFailed;
    SdkEvent<AdInfo> InterstitialAdOpened;
    SdkEvent<AdInfo> InterstitialAdClicked;
    SdkEvent<AdInfo> InterstitialAdShowSucceeded;
    SdkEvent<Error, AdInfo> InterstitialAdShowFailed;
    SdkEvent<AdInfo> InterstitialAdClosed;

    SdkEvent<AdInfo> RewardedVideoAdReady;
    SdkEvent<Error> RewardedVideoAdLoadFailed;
    SdkEvent<AdInfo> RewardedVideoAdOpened;
    SdkEvent<AdInfo> RewardedVideoAdClosed;
    SdkEvent<Error, AdInfo> RewardedVideoAdShowFailed;
    SdkEvent<Placement, AdInfo> RewardedVideoAdRewarded;
    SdkEvent<Placement, AdInfo> RewardedVideoAdClicked;
};

}  // namespace Sdks::LevelPlay
