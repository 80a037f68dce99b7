#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/config/AdsConfigAndroid.h"
#include "ads/contracts/Callbacks.h"
#include "ads/contracts/FullScreenAdsUp.h"
#include "ads/contracts/InstanceSlot.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "sdks/common/SdkEvent.h"
#include "sdks/levelplay/LevelPlaySdk.h"

namespace OrbAds {

// The adapter between the facade and the LevelPlay network: it starts the SDK with the app key,
// loads and shows its interstitials and rewarded videos, hands the reward to the facade's
// callback, and shows the LevelPlay banner as the link between the AdMob and the MAX banner.
// The SDK keeps the ads; readiness is asked of it every time. The SDK raises its events on its
// own thread; every handler runs on the main thread. Its operations are virtual so a test can
// stand a scripted network in its place.
class LevelPlayAdsManager : public Engine::Component {
    ENGINE_TYPE("OrbAds.LevelPlayAdsManager")
public:
    // Heads every message of this adapter; the text is our own choice.
    static constexpr std::string_view LogTag = "LevelPlay: ";

    // The registered adapter, or none; it never searches.
    static Engine::Ref<LevelPlayAdsManager> Instance() { return _Instance.Registered(); }

    // Messages go to the log only while this is on.
    bool ShowDebug = false;
    // The callback of the last rewarded show that found a video; never cleared.
    RewardedCallback rewardCallback;
    // The Android ad-id record; only its LevelPlayKey is read.
    std::shared_ptr<AdsConfigAndroid> ads;

    void Reflect(Engine::Reflector& reflector) override;
    void DeclareMessages(Engine::MessageTable& table) override;

    // Starts the SDK; may run more than once, each run adding its handlers again.
    virtual void Init();
    virtual void LoadInterstitial();
    virtual void LoadRewarded();
    // True only when the matching show will present an ad.
    virtual bool isInterstitialLoaded() const;
    virtual bool isRewardedLoaded() const;
    // A full-screen ad of this network was asked to show and has not closed or failed yet.
    bool FullScreenAdUp() const { return _adsUp.Any(); }
    virtual void ShowInterstitialAd();
    // Shows when ready; otherwise the callback is neither kept nor called.
    virtual void ShowRewardedAd(RewardedCallback callback);
    // Replaces the LevelPlay banner with a newly loaded one.
    virtual void ShowBanner();
    // Destroys the LevelPlay banner, if any.
    virtual void HideBanner();
    // Sets the AdMob adapter's CanShowAppOpen.
    virtual void AppOpenState(bool status);
    // Opens the SDK's test suite.
    void LoadDebugger();
    // Writes str to the info log while ShowDebug is on.
    void Logger(const std::string& str);

protected:
    void Awake() override { _Instance.Claim(*this); }
    void Start() override;

private:
    // A number per handler, so each can be removed again before it is added.
    enum class Handler {
        SdkInitialized,
        Impression,
        BannerLoaded,
        BannerLoadFailed,
        BannerClicked,
        BannerScreenPresented,
        BannerScreenDismissed,
        BannerLeftApplication,
        InterstitialReady,
        InterstitialLoadFailed,
        InterstitialOpened,
        InterstitialClicked,
        InterstitialShowSucceeded,
        InterstitialShowFailed,
        InterstitialClosed,
        RewardedReady,
        RewardedLoadFailed,
        RewardedOpened,
        RewardedClosed,
        RewardedShowFailed,
        RewardedRewarded,
        RewardedClicked,
    };

    // The handler posted to the main thread, where it runs while this adapter is alive.
    template <class... Args>
    std::function<void(Args...)> OnMainThread(void (LevelPlayAdsManager::*handler)(Args...));
    template <class... Args>
    void Subscribe(Sdks::SdkEvent<Args...>& event, Handler key,
                   void (LevelPlayAdsManager::*handler)(Args...));
    // Removes, then adds again: however often it runs, the handler is subscribed once.
    template <class... Args>
    void Resubscribe(Sdks::SdkEvent<Args...>& event, Handler key,
                     void (LevelPlayAdsManager::*handler)(Args...));
    Sdks::HandlerKey Key(Handler handler) const { return {this, static_cast<int>(handler)}; }

    void ResubscribeBannerHandlers();
    void ResubscribeInterstitialHandlers();
    void ResubscribeRewardedHandlers();
    // "LogTag + text" through Logger.
    void Print(const std::string& text);

    Engine::Routine OnBannerFailed();

    void SdkInitializationCompletedEvent();
    void ImpressionSuccessEvent(Sdks::LevelPlay::ImpressionData impressionData);

    void BannerOnAdLoadedEvent(Sdks::LevelPlay::AdInfo adInfo);
    void BannerOnAdLoadFailedEvent(Sdks::LevelPlay::Error error);
    void BannerOnAdClickedEvent(Sdks::LevelPlay::AdInfo adInfo);
    void BannerOnAdScreenPresentedEvent(Sdks::LevelPlay::AdInfo adInfo);
    void BannerOnAdScreenDismissedEvent(Sdks::LevelPlay::AdInfo adInfo);
    void BannerOnAdLeftApplicationEvent(Sdks::LevelPlay::AdInfo adInfo);

    void InterstitialOnAdReadyEvent(Sdks::LevelPlay::AdInfo adInfo);
    void InterstitialOnAdLoadFailed(Sdks::LevelPlay::Error error);
    void InterstitialOnAdOpenedEvent(Sdks::LevelPlay::AdInfo adInfo);
    void InterstitialOnAdClickedEvent(Sdks::LevelPlay::AdInfo adInfo);
    void InterstitialOnAdShowSucceededEvent(Sdks::LevelPlay::AdInfo adInfo);
    void InterstitialOnAdShowFailedEvent(Sdks::LevelPlay::Error error,
                                         Sdks::LevelPlay::AdInfo adInfo);
    void InterstitialOnAdClosedEvent(Sdks::LevelPlay::AdInfo adInfo);

    void RewardedVideoOnAdReadyEvent(Sdks::LevelPlay::AdInfo adInfo);
    void RewardedVideoOnAdLoadFailedEvent(Sdks::LevelPlay::Error error);
    void RewardedVideoOnAdOpenedEvent(Sdks::LevelPlay::AdInfo adInfo);
    void RewardedVideoOnAdClosedEvent(Sdks::LevelPlay::AdInfo adInfo);
    void RewardedVideoOnAdShowFailedEvent(Sdks::LevelPlay::Error error,
                                          Sdks::LevelPlay::AdInfo adInfo);
    void RewardedVideoOnAdRewardedEvent(Sdks::LevelPlay::Placement placement,
                                        Sdks::LevelPlay::AdInfo adInfo);
    void RewardedVideoOnAdClickedEvent(Sdks::LevelPlay::Placement placement,
                                       Sdks::LevelPlay::AdInfo adInfo);

    static inline InstanceSlot<LevelPlayAdsManager> _Instance;
    FullScreenAdsUp _adsUp;
};

}  // namespace OrbAds
