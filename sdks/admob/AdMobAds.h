#pragma once

#include <functional>
#include <string>

#include "sdks/admob/AdMobTypes.h"
#include "sdks/common/SdkEvent.h"

namespace Sdks::AdMob {

// A loaded full-screen ad. It can be shown once; its events come from the SDK's own thread,
// never inside the call that caused them. Call its operations from the main thread.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    // It is loaded, not shown yet and not destroyed.
    virtual bool CanShowAd() const = 0;
    // Releases it; it raises no event afterwards.
    virtual void Destroy() = 0;
    virtual const std::string& AdUnitId() const = 0;

    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<const AdError&> OnAdFullScreenContentFailed;
    SdkEvent<const AdValue&> OnAdPaid;
};

// Called, on the SDK's thread, once the user has earned the reward of a rewarded ad.
using RewardHandler = std::function<void(const Reward&)>;

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    virtual void Show(RewardHandler onUserEarnedReward) = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    virtual void Show(RewardHandler onUserEarnedReward) = 0;
};

// A banner-sized view placed on the screen. It is on screen from its first loaded ad on,
// unless hidden, and loads its next ad by itself as the network's refresh rate says. Its events
// come from the SDK's own thread. Call its operations from the main thread.
class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes it off the screen for good; it raises no event afterwards.
    virtual void Destroy() = 0;
    virtual const std::string& AdUnitId() const = 0;

    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<const AdError&> OnBannerAdLoadFailed;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<const AdValue&> OnAdPaid;
};

}  // namespace Sdks::AdMob
