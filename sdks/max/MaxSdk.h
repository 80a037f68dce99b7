#pragma once

#include <string>

#include "sdks/common/SdkEvent.h"

namespace Sdks::Max {

// The error codes the MAX SDK answers with.
namespace ErrorCode {
constexpr int NoFill = 204;
constexpr int NetworkError = -1009;
constexpr int NotInitialized = -5601;
constexpr int DisplayFailed = -23;
constexpr int AdNotReady = -24;
constexpr int FullScreenAdAlreadyShowing = -25;
}  // namespace ErrorCode

// Why a load or a display did not work.
struct ErrorInfo {
    int Code = 0;
    std::string Message;

    // "Error 204: No fill." — what the adapter logs for a failed load.
    std::string ToString() const;
};

// The ad a loaded, displayed, hidden, clicked or revenue event is about.
struct AdInfo {
    std::string AdUnitIdentifier;
    // "APPOPEN", "INTER", "REWARDED", "BANNER", "MREC".
    std::string Format;
    // The mediated network that served it.
    std::string NetworkName;
    // What the impression earned, in US dollars.
    double Revenue = 0;
    std::string Placement;
};

// What a rewarded ad grants.
struct Reward {
    std::string Label;
    int Amount = 0;
};

// What the SDK says when its initialisation is over.
struct SdkConfiguration {
    bool IsSuccessfullyInitialized = false;
};

// Where an ad view sits on the screen.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// The events of one full-screen format, each with the ad unit it is about.
struct FullScreenAdEvents {
    SdkEvent<std::string, AdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdDisplayedEvent;
    SdkEvent<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdClickedEvent;
    // The ad was closed and has left the screen.
    SdkEvent<std::string, AdInfo> OnAdHiddenEvent;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
};

struct RewardedAdEvents : FullScreenAdEvents {
    // Comes before the ad is hidden.
    SdkEvent<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;
};

// The events of one ad-view format (banner or MREC).
struct AdViewEvents {
    SdkEvent<std::string, AdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdClickedEvent;
    SdkEvent<std::string, AdInfo> OnAdExpandedEvent;
    SdkEvent<std::string, AdInfo> OnAdCollapsedEvent;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
};

// The AppLovin MAX SDK as the ads package uses it. The SDK keeps its ads and views itself,
// addressed by ad-unit id: one full-screen ad per unit at a time, spent once shown, and one
// view per unit. Calls come from the main thread; every event may be raised on a thread of the
// SDK's own, so a subscriber brings what it does to the main thread itself.
class MaxSdk {
public:
    virtual ~MaxSdk() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Starts the SDK, without a list of ad units; OnSdkInitializedEvent answers.
    virtual void InitializeSdk() = 0;
    SdkEvent<SdkConfiguration> OnSdkInitializedEvent;

    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId) = 0;
    FullScreenAdEvents AppOpen;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    FullScreenAdEvents Interstitial;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    RewardedAdEvents Rewarded;

    // Creates the unit's banner view, hidden, and starts loading it; a view the unit already
    // has is replaced.
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
    virtual void StopBannerAutoRefresh(const std::string& adUnitId) = 0;
    AdViewEvents Banner;

    // The same for the medium rectangle (300 by 250).
    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;
    virtual void DestroyMRec(const std::string& adUnitId) = 0;
    virtual void StopMRecAutoRefresh(const std::string& adUnitId) = 0;
    AdViewEvents MRec;

    virtual void ShowMediationDebugger() = 0;
};

}  // namespace Sdks::Max
