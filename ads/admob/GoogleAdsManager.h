#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/config/AdsConfigAndroid.h"
#include "ads/contracts/Callbacks.h"
#include "ads/contracts/FullScreenAdsUp.h"
#include "ads/contracts/InstanceSlot.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "sdks/admob/AdMobSdk.h"

namespace OrbAds {

// The adapter between the facade and the AdMob network: initialisation, the app-open ad and
// the return to the foreground, the three full-screen kinds, the banner and the native banner
// with their fallback chains. It owns the SDK ads and views it holds. Every answer of the SDK
// reaches it on the main thread, through the SDK's executor. Its operations are virtual so a
// test can stand a scripted network in its place.
class GoogleAdsManager : public Engine::Component {
    ENGINE_TYPE("OrbAds.GoogleAdsManager")
public:
    // A date and time on the device's local wall clock.
    using LocalDateTime = std::chrono::local_time<std::chrono::system_clock::duration>;
    using LocalClock = std::function<LocalDateTime()>;

    static Engine::Ref<GoogleAdsManager> Instance() { return _Instance.RegisteredOrSearch(); }

    // Every adapter message goes to the log only while this is on.
    bool DebugMode = false;
    // A return to the foreground shows an app-open ad only while this is true.
    bool CanShowAppOpen = true;
    // The callback of the latest rewarded or rewarded-interstitial show; may be empty.
    RewardedCallback rewardCallback;
    // The ad-unit ids, taken from the loader when the adapter starts.
    std::shared_ptr<AdsConfigAndroid> ads;

private:
    static inline InstanceSlot<GoogleAdsManager> _Instance;

public:
    std::shared_ptr<Sdks::AdMob::BannerView> bannerView;
    std::shared_ptr<Sdks::AdMob::BannerView> nativeBanner;
    std::shared_ptr<Sdks::AdMob::InterstitialAd> interstitialAd;
    std::shared_ptr<Sdks::AdMob::RewardedAd> rewardedAd;
    // True only when the matching show will present an ad.
    bool RewardedLoaded = false;
    std::shared_ptr<Sdks::AdMob::RewardedInterstitialAd> rewardedInterstitialAd;
    bool RewardedInterstitialLoaded = false;
    // How long a loaded app-open ad stays usable.
    std::chrono::system_clock::duration APPOPEN_TIMEOUT = std::chrono::hours(4);
    // When the held app-open ad stops being usable.
    LocalDateTime appOpenExpireTime{};
    std::shared_ptr<Sdks::AdMob::AppOpenAd> appOpenAd;

    void Reflect(Engine::Reflector& reflector) override;

    virtual void Init() {
        InitializeAdmob();
        InitializeAppOpen();
    }
    // Sets the request configuration and starts the SDK.
    virtual void InitializeAdmob();
    // Follows the app's moves to and from the background.
    virtual void InitializeAppOpen();
    // The SDK's initialisation has completed; the app-open load follows in a frame update.
    void HandleInitCompleteAction(const Sdks::AdMob::InitializationStatus& initstatus);
    // Shows an app-open ad on a return to the foreground while CanShowAppOpen allows it.
    void OnAppStateChanged(Sdks::AdMob::AppState state);

    virtual void LoadInterstitialAd();
    virtual void LoadRewardedAd();
    virtual void LoadRewardedInterstitialAd();
    // Loads an app-open ad unless a usable one is held.
    virtual void LoadAppOpenAd();

    // An interstitial is held and the network says it can be shown.
    virtual bool HasShowableInterstitial() const { return isInterstitialLoaded(); }
    bool isInterstitialLoaded() const;
    bool isRewardedLoaded() const { return RewardedLoaded; }
    bool isRewardedInterLoaded() const { return RewardedInterstitialLoaded; }
    virtual void ShowInterstitialAd();
    virtual void ShowRewardedAd(RewardedCallback callback);
    virtual void ShowRewardedInterstitialAd(RewardedCallback callback);

    // An app-open ad is held, showable and not expired.
    virtual bool IsAppOpenAdAvailable() const;
    // Clears CanShowAppOpen, then shows the held app-open ad if it is available.
    virtual void ShowAppOpenAd();
    void DestroyAppOpenAd();

    // Banner views: show (request), hide (kept), destroy (released); the same for the native
    // banner.
    virtual void ShowBanner();
    virtual void HideBanner();
    virtual void DestroyBanner();
    virtual void ShowNativeBanner();
    virtual void HideNativeBanner();
    virtual void DestroyNativeBanner();
    // A native-banner view is held.
    bool NativeStatus() const { return nativeBanner != nullptr; }
    // A full-screen ad of this network was asked to show and has not closed or failed yet.
    bool FullScreenAdUp() const { return _adsUp.Any(); }

    // Writes to the log at info level while DebugMode is on.
    void Print(const std::string& str) const;
    // A full memory collection, then the release of assets nothing references.
    void ClearMemory();

    // The local wall clock that app-open expiry follows; tests and tools may set their own.
    void SetLocalClock(LocalClock clock) { _localClock = std::move(clock); }
    LocalDateTime LocalNow() const;

protected:
    void Awake() override { _Instance.Claim(*this); }
    void Start() override;
    void OnDestroy() override;

private:
    using AdError = Sdks::AdMob::AdError;
    using AdValue = Sdks::AdMob::AdValue;
    using Reward = Sdks::AdMob::Reward;

    // Takes an SDK answer from the SDK's thread to the main thread, where it reaches this
    // adapter only if it is still there.
    class MainThreadHop {
    public:
        MainThreadHop(Sdks::AdMob::AdMobSdk& sdk, GoogleAdsManager& adapter)
            : _sdk(&sdk), _adapter(adapter) {}
        void operator()(std::function<void(GoogleAdsManager&)> work) const;

    private:
        // The SDK raises its answers only while it exists.
        Sdks::AdMob::AdMobSdk* _sdk;
        Engine::Ref<GoogleAdsManager> _adapter;
    };

    static Sdks::AdMob::AdMobSdk& Sdk();
    MainThreadHop Hop();
    Sdks::AdMob::AdRequest CreateAdRequest() const;
    bool IsLowMemoryDevice() const;
    const std::string& UnitId(const std::optional<std::string>& field) const;

    // A load completion handed to the main thread.
    template <class Ad>
    Sdks::AdMob::AdMobSdk::LoadCompletion<Ad> Completion(
        void (GoogleAdsManager::*handler)(std::shared_ptr<Ad>, std::optional<AdError>));
    // An event handler that acts on the main thread. With a field, only while its ad is still
    // the one the field holds: the adapter destroys what it lets go of there, and answers of a
    // destroyed ad (some may be on their way already) must do nothing.
    template <class Ad, class... Args>
    std::function<void(Args...)> WhileHeld(const std::shared_ptr<Ad>& ad,
                                           std::shared_ptr<Ad> GoogleAdsManager::*field,
                                           void (GoogleAdsManager::*handler)(Args...));
    Sdks::AdMob::RewardHandler RewardTo(void (GoogleAdsManager::*handler)(const Reward&));

    // The handlers of a full-screen kind, in the order they are subscribed.
    struct FullScreenHandlers {
        void (GoogleAdsManager::*Opened)();
        void (GoogleAdsManager::*Closed)();
        void (GoogleAdsManager::*Impression)();
        void (GoogleAdsManager::*Click)();
        void (GoogleAdsManager::*Failed)(const AdError&);
        void (GoogleAdsManager::*Paid)(const AdValue&);
    };
    template <class Ad>
    void Subscribe(const std::shared_ptr<Ad>& ad, std::shared_ptr<Ad> GoogleAdsManager::*field,
                   const FullScreenHandlers& handlers);

    struct ViewHandlers {
        void (GoogleAdsManager::*Loaded)();
        void (GoogleAdsManager::*LoadFailed)(const AdError&);
        void (GoogleAdsManager::*Opened)();
        void (GoogleAdsManager::*Closed)();
        void (GoogleAdsManager::*Paid)(const AdValue&);
    };
    void Subscribe(const std::shared_ptr<Sdks::AdMob::BannerView>& view,
                   std::shared_ptr<Sdks::AdMob::BannerView> GoogleAdsManager::*field,
                   const ViewHandlers& handlers);

    // App-open ad.
    void OnAppOpenLoaded(std::shared_ptr<Sdks::AdMob::AppOpenAd> ad, std::optional<AdError> error);
    void OnAppOpenOpened();
    void OnAppOpenClosed();
    void OnAppOpenImpression();
    void OnAppOpenClicked();
    void OnAppOpenFailed(const AdError& error);
    void OnAppOpenPaid(const AdValue& value);

    // Interstitial.
    void OnInterstitialLoaded(std::shared_ptr<Sdks::AdMob::InterstitialAd> ad,
                              std::optional<AdError> error);
    void OnInterstitialOpened();
    void OnInterstitialClosed();
    void OnInterstitialImpression();
    void OnInterstitialClicked();
    void OnInterstitialFailed(const AdError& error);
    void OnInterstitialPaid(const AdValue& value);

    // Rewarded.
    void OnRewardedLoaded(std::shared_ptr<Sdks::AdMob::RewardedAd> ad,
                          std::optional<AdError> error);
    void OnRewardedEarned(const Reward& reward);
    void OnRewardedOpened();
    void OnRewardedClosed();
    void OnRewardedImpression();
    void OnRewardedClicked();
    void OnRewardedFailed(const AdError& error);
    void OnRewardedPaid(const AdValue& value);

    // Rewarded interstitial.
    void OnRewardedInterstitialLoaded(std::shared_ptr<Sdks::AdMob::RewardedInterstitialAd> ad,
                                      std::optional<AdError> error);
    void OnRewardedInterstitialEarned(const Reward& reward);
    void OnRewardedInterstitialOpened();
    void OnRewardedInterstitialClosed();
    void OnRewardedInterstitialImpression();
    void OnRewardedInterstitialClicked();
    void OnRewardedInterstitialFailed(const AdError& error);
    void OnRewardedInterstitialPaid(const AdValue& value);

    // Banner and native banner.
    void RequestBanner();
    void RequestSecondBanner();
    void RequestNativeBanner();
    void RequestSecondNativeBanner();
    // A new view for the unit; none when the banner type asks for no banner.
    std::shared_ptr<Sdks::AdMob::BannerView> CreateBanner(const std::string& unit) const;
    std::shared_ptr<Sdks::AdMob::BannerView> CreateNativeBanner(const std::string& unit) const;
    // Replaces the held view of its kind with a new one for the unit and loads it; a load
    // failure goes to `onFailed` (the next link of the chain).
    void LoadBannerView(const std::string& unit,
                        void (GoogleAdsManager::*onFailed)(const AdError&));
    void LoadNativeView(const std::string& unit,
                        void (GoogleAdsManager::*onFailed)(const AdError&));
    Engine::Routine OnBannerFailed();
    Engine::Routine OnNativeFailed();
    void OnBannerLoaded();
    void OnFirstBannerLoadFailed(const AdError& error);
    void OnSecondBannerLoadFailed(const AdError& error);
    void OnNativeLoaded();
    void OnFirstNativeLoadFailed(const AdError& error);
    void OnSecondNativeLoadFailed(const AdError& error);
    void OnViewOpened();
    void OnViewClosed();
    void OnViewPaid(const AdValue& value);

    static std::string PaidText(const char* what, const AdValue& value);
    static std::string AmountText(double amount);

    // While a kind is up, its loads wait for the close (which reloads) and a load that was
    // already under way does not replace the ad on screen.
    bool LoadWaitsForAdOnScreen(FullScreenAdsUp::Kind kind, const char* what) const;

    LocalClock _localClock;
    bool _followsAppState = false;
    FullScreenAdsUp _adsUp;
};

}  // namespace OrbAds
