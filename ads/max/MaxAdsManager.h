#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/config/AdsConfigAndroid.h"
#include "ads/contracts/Callbacks.h"
#include "ads/contracts/FullScreenAdsUp.h"
#include "ads/contracts/InstanceSlot.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace Sdks {
template <class... Args>
class SdkEvent;
namespace Max {
class MaxSdk;
struct AdInfo;
struct ErrorInfo;
struct Reward;
struct SdkConfiguration;
}  // namespace Max
}  // namespace Sdks

namespace OrbAds {

// The adapter between the facade and the AppLovin MAX network. Its operations are virtual so
// a test can stand a scripted network in its place.
class MaxAdsManager : public Engine::Component {
    ENGINE_TYPE("OrbAds.MaxAdsManager")
public:
    static Engine::Ref<MaxAdsManager> Instance() { return _Instance.RegisteredOrSearch(); }

    bool ShowDebug = false;
    std::shared_ptr<AdsConfigAndroid> ads;
    // Unit ids, copied from the Android record by GetIds; empty switches a format off.
    std::string AppOpenAdUnitId;
    std::string bannerAdUnitId;
    std::string adUnitId;
    std::string RewardedadUnitId;
    std::string mrecAdUnitId;
    // Whether the MREC banner is meant to be on screen.
    bool NativeState = false;
    // The callback of the last ShowRewardedAd that passed the memory check; never cleared.
    RewardedCallback rewardCallback;

    void Reflect(Engine::Reflector& reflector) override;

    // Copies the five MAX unit ids from the Android record.
    virtual void GetIds();
    // Starts the SDK, only on a device that meets the memory tier.
    virtual void Init();
    // Run once the SDK has initialised: each subscribes its format's handlers and the
    // full-screen ones request their first ad.
    void InitializeAppOpen();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRECAds();

    virtual void LoadInterstitial();
    virtual void LoadRewardedAd();
    virtual void LoadAppOpenAd();
    // True only when the matching show will present an ad; false below the memory tier for
    // interstitial and rewarded.
    virtual bool isInterstitialLoaded() const;
    virtual bool isRewardedLoaded() const;
    // A full-screen ad of this network was asked to show and has not been hidden or failed yet.
    bool FullScreenAdUp() const { return _adsUp.Any(); }
    virtual bool IsAppOpenAdAvailable() const;
    virtual void ShowInterstitialAd();
    virtual void ShowRewardedAd(RewardedCallback callback);
    // Clears the AdMob adapter's CanShowAppOpen, then shows the app-open ad if one is there.
    virtual void ShowAppOpenAd();

    // The banner, last of the banner chain.
    bool CanLoadBanner();
    virtual void ShowBanner();
    virtual void HideBanner();
    virtual void DestroyBanner();
    // The MREC, last of the native chain. Whether an MREC unit is known from the last GetIds.
    virtual bool CanLoadNativeBanner() const { return !mrecAdUnitId.empty(); }
    virtual void ShowNativeBanner();
    virtual void HideNativeBanner();
    virtual void DestroyNativeBanner();
    bool NativeStatus() const { return NativeState; }

    // Sets the AdMob adapter's CanShowAppOpen.
    virtual void AppOpenState(bool status);
    virtual void OpenDebugger();
    // To the info log while ShowDebug is on.
    void Logger(const std::string& str) const;

protected:
    void Awake() override { _Instance.Claim(*this); }
    void Start() override;

private:
    // One number per handler, so each is subscribed once however often the SDK initialises.
    enum class Handler {
        SdkInitialized,
        AppOpenLoaded,
        AppOpenLoadFailed,
        AppOpenDisplayed,
        AppOpenDisplayFailed,
        AppOpenClicked,
        AppOpenHidden,
        AppOpenRevenuePaid,
        InterstitialLoaded,
        InterstitialLoadFailed,
        InterstitialDisplayed,
        InterstitialDisplayFailed,
        InterstitialClicked,
        InterstitialHidden,
        InterstitialRevenuePaid,
        RewardedLoaded,
        RewardedLoadFailed,
        RewardedDisplayed,
        RewardedDisplayFailed,
        RewardedClicked,
        RewardedHidden,
        RewardedRevenuePaid,
        RewardedReceivedReward,
        BannerLoaded,
        BannerLoadFailed,
        BannerClicked,
        BannerExpanded,
        BannerCollapsed,
        BannerRevenuePaid,
        MRecLoaded,
        MRecLoadFailed,
        MRecClicked,
        MRecExpanded,
        MRecCollapsed,
        MRecRevenuePaid,
    };

    static Sdks::Max::MaxSdk& Sdk();
    static bool HaveMemory();
    // The width ShowBanner sets for the facade's banner kind; none keeps the SDK's own.
    static std::optional<float> BannerWidth();
    // The SDK raises its events on a thread of its own; each handler runs on the main thread,
    // and not at all once this adapter is gone.
    template <class... Args>
    void Subscribe(Sdks::SdkEvent<Args...>& event, Handler handler,
                   void (MaxAdsManager::*method)(const Args&...));

    void OnSdkInitialized(const Sdks::Max::SdkConfiguration& configuration);

    void OnAppOpenLoadedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnAppOpenLoadFailedEvent(const std::string& adUnitId,
                                  const Sdks::Max::ErrorInfo& errorInfo);
    void OnAppOpenDisplayedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnAppOpenAdFailedToDisplayEvent(const std::string& adUnitId,
                                         const Sdks::Max::ErrorInfo& errorInfo,
                                         const Sdks::Max::AdInfo& adInfo);
    void OnAppOpenClickedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnAppOpenHiddenEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                       const Sdks::Max::ErrorInfo& errorInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                              const Sdks::Max::ErrorInfo& errorInfo,
                                              const Sdks::Max::AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId,
                                     const Sdks::Max::ErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                          const Sdks::Max::ErrorInfo& errorInfo,
                                          const Sdks::Max::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                         const Sdks::Max::Reward& reward,
                                         const Sdks::Max::AdInfo& adInfo);

    void OnAdRevenuePaidEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);

    void OnBannerAdLoadedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId,
                                   const Sdks::Max::ErrorInfo& errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnBannerAdExpandedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnBannerAdCollapsedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);

    void OnMRecAdLoadedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnMRecAdLoadFailedEvent(const std::string& adUnitId,
                                 const Sdks::Max::ErrorInfo& errorInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnMRecAdExpandedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);
    void OnMRecAdCollapsedEvent(const std::string& adUnitId, const Sdks::Max::AdInfo& adInfo);

    // The ends of the two chains: real time, so they run while the game's time is held.
    Engine::Routine OnBannerFailed();
    Engine::Routine OnNativeFailed();

    static inline InstanceSlot<MaxAdsManager> _Instance;
    FullScreenAdsUp _adsUp;
};

}  // namespace OrbAds
