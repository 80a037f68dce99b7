#include "ads/admob/GoogleAdsManager.h"

#include <ctime>
#include <sstream>
#include <tuple>
#include <type_traits>

#include "ads/analytics/OrbAnalytics.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/config/AdsConfigLoader.h"
#include "ads/device/DeviceTypeChecker.h"
#include "ads/facade/AdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/max/MaxAdsManager.h"
#include "engine/device/PlatformServices.h"
#include "engine/object/MissingObjectError.h"
#include "engine/reflect/Reflector.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"
#include "sdks/Sdks.h"

namespace OrbAds {

namespace AdMob = Sdks::AdMob;

namespace {

// Each subscriber's handlers are told apart by number, so one can be taken away again.
enum HandlerNumber { AppStateHandler = 1 };
enum FullScreenHandlerNumber { Opened = 1, Closed, Impression, Click, Failed, Paid };
enum ViewHandlerNumber { ViewLoaded = 1, ViewLoadFailed, ViewOpened, ViewClosed, ViewPaid };

constexpr double FallbackDelaySeconds = 0.1;
// The tablet's banner and native-banner sizes.
constexpr int TabletBannerWidth = 468;
constexpr int TabletBannerHeight = 90;
constexpr int TabletNativeSide = 400;

bool IsTablet() {
    return DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet;
}

}  // namespace

// --- The component ---------------------------------------------------------------------------

void GoogleAdsManager::Reflect(Engine::Reflector& reflector) {
    reflector.Field("DebugMode", DebugMode);
}

void GoogleAdsManager::Start() {
    Sdk().SetPauseAppWhileFullScreenOnIos(true);
    if (auto loader = AdsConfigLoader::Instance()) {
        ads = loader->adsConfigAndroid;
    }
}

// The views it holds would stay on screen with nobody to take them away.
void GoogleAdsManager::OnDestroy() {
    auto sdk = Engine::Runtime::Current().Extensions().Get<AdMob::AdMobSdk>();
    if (sdk && _followsAppState) {
        sdk->AppStateChanged.Remove({this, AppStateHandler});
    }
    if (sdk) {
        GoogleAdsManager::DestroyBanner();
        GoogleAdsManager::DestroyNativeBanner();
    }
}

AdMob::AdMobSdk& GoogleAdsManager::Sdk() {
    return Sdks::AdMobAds(Engine::Runtime::Current());
}

void GoogleAdsManager::MainThreadHop::operator()(
    std::function<void(GoogleAdsManager&)> work) const {
    _sdk->ExecuteInUpdate([adapter = _adapter, work = std::move(work)] {
        if (GoogleAdsManager* live = adapter.Get()) {
            work(*live);
        }
    });
}

GoogleAdsManager::MainThreadHop GoogleAdsManager::Hop() {
    return MainThreadHop(Sdk(), *this);
}

template <class Ad>
AdMob::AdMobSdk::LoadCompletion<Ad> GoogleAdsManager::Completion(
    void (GoogleAdsManager::*handler)(std::shared_ptr<Ad>, std::optional<AdError>)) {
    return [hop = Hop(), handler](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
        hop([handler, ad = std::move(ad), error = std::move(error)](GoogleAdsManager& self) {
            (self.*handler)(ad, error);
        });
    };
}

template <class Ad, class... Args>
std::function<void(Args...)> GoogleAdsManager::WhileHeld(
    const std::shared_ptr<Ad>& ad, std::shared_ptr<Ad> GoogleAdsManager::*field,
    void (GoogleAdsManager::*handler)(Args...)) {
    std::weak_ptr<Ad> weak = ad;
    return [hop = Hop(), weak, field, handler](Args... args) {
        hop([weak, field, handler,
             values = std::make_tuple(std::decay_t<Args>(args)...)](GoogleAdsManager& self) {
            if (field) {
                const std::shared_ptr<Ad> live = weak.lock();
                if (!live || self.*field != live) {
                    return;
                }
            }
            std::apply([&self, handler](const auto&... each) { (self.*handler)(each...); }, values);
        });
    };
}

AdMob::RewardHandler GoogleAdsManager::RewardTo(void (GoogleAdsManager::*handler)(const Reward&)) {
    // A reward counts even when the ad was replaced meanwhile: the user has earned it.
    return [hop = Hop(), handler](const Reward& reward) {
        hop([handler, reward](GoogleAdsManager& self) { (self.*handler)(reward); });
    };
}

template <class Ad>
void GoogleAdsManager::Subscribe(const std::shared_ptr<Ad>& ad,
                                 std::shared_ptr<Ad> GoogleAdsManager::*field,
                                 const FullScreenHandlers& handlers) {
    ad->OnAdFullScreenContentOpened.Add({this, Opened}, WhileHeld(ad, field, handlers.Opened));
    ad->OnAdFullScreenContentClosed.Add({this, Closed}, WhileHeld(ad, field, handlers.Closed));
    ad->OnAdImpressionRecorded.Add({this, Impression}, WhileHeld(ad, field, handlers.Impression));
    ad->OnAdClicked.Add({this, Click}, WhileHeld(ad, field, handlers.Click));
    ad->OnAdFullScreenContentFailed.Add({this, Failed}, WhileHeld(ad, field, handlers.Failed));
    ad->OnAdPaid.Add({this, Paid}, WhileHeld(ad, field, handlers.Paid));
}

void GoogleAdsManager::Subscribe(const std::shared_ptr<AdMob::BannerView>& view,
                                 std::shared_ptr<AdMob::BannerView> GoogleAdsManager::*field,
                                 const ViewHandlers& handlers) {
    view->OnBannerAdLoaded.Add({this, ViewLoaded}, WhileHeld(view, field, handlers.Loaded));
    view->OnBannerAdLoadFailed.Add({this, ViewLoadFailed},
                                   WhileHeld(view, field, handlers.LoadFailed));
    view->OnAdFullScreenContentOpened.Add({this, ViewOpened},
                                          WhileHeld(view, field, handlers.Opened));
    view->OnAdFullScreenContentClosed.Add({this, ViewClosed},
                                          WhileHeld(view, field, handlers.Closed));
    view->OnAdPaid.Add({this, ViewPaid}, WhileHeld(view, field, handlers.Paid));
}

void GoogleAdsManager::Print(const std::string& str) const {
    if (DebugMode) {
        Engine::LogInfo(str);
    }
}

void GoogleAdsManager::ClearMemory() {
    Engine::PlatformServices& services = Engine::Runtime::Current().Services();
    services.CollectGarbage();
    services.UnloadUnusedAssets();
}

AdMob::AdRequest GoogleAdsManager::CreateAdRequest() const {
    return AdMob::AdRequest{};
}

bool GoogleAdsManager::IsLowMemoryDevice() const {
    const Engine::Ref<AdsManager> facade = AdsManager::Instance();
    return facade->deviceMem < facade->deviceMemNeeded;
}

const std::string& GoogleAdsManager::UnitId(const std::optional<std::string>& field) const {
    if (!ads) {
        throw Engine::MissingObjectError("OrbAds.AdsConfigAndroid");
    }
    return IdText(field);
}

void GoogleAdsManager::LogAdsEvent(const std::string& name) {
    OrbAnalytics::Instance()->LogEvent(name);
}

std::string GoogleAdsManager::PaidText(const char* what, const AdValue& value) {
    return std::string(what) + " (currency: " + value.CurrencyCode +
           ", value: " + std::to_string(value.Value);
}

std::string GoogleAdsManager::AmountText(double amount) {
    std::ostringstream text;
    text << amount;
    return text.str();
}

GoogleAdsManager::LocalDateTime GoogleAdsManager::LocalNow() const {
    if (_localClock) {
        return _localClock();
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return LocalDateTime(now.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff));
}

// --- Initialisation and the app-open ad ------------------------------------------------------

void GoogleAdsManager::InitializeAdmob() {
    AdMob::RequestConfiguration configuration;
    configuration.TestDeviceIds = {"SIMULATOR"};
    configuration.TagForChildDirectedTreatment = AdMob::ChildDirectedTreatment::Unspecified;
    Sdk().SetRequestConfiguration(configuration);
    Sdk().Initialize([hop = Hop()](const AdMob::InitializationStatus& status) {
        hop([status](GoogleAdsManager& self) { self.HandleInitCompleteAction(status); });
    });
}

void GoogleAdsManager::HandleInitCompleteAction(const AdMob::InitializationStatus&) {
    Print("Initialization complete.");
    Hop()([](GoogleAdsManager& self) { self.LoadAppOpenAd(); });
}

// A second initialisation must not make one return to the foreground show two ads, so the
// handler is taken away before it is added.
void GoogleAdsManager::InitializeAppOpen() {
    AdMob::AdMobSdk& sdk = Sdk();
    sdk.AppStateChanged.Remove({this, AppStateHandler});
    sdk.AppStateChanged.Add({this, AppStateHandler}, [hop = Hop()](AdMob::AppState state) {
        hop([state](GoogleAdsManager& self) { self.OnAppStateChanged(state); });
    });
    _followsAppState = true;
}

void GoogleAdsManager::OnAppStateChanged(AdMob::AppState state) {
    Print("App State is " + std::string(AdMob::AppStateName(state)));
    // CanShowAppOpen is read when the action runs, not when the state was reported.
    Hop()([state](GoogleAdsManager& self) {
        if (state == AdMob::AppState::Foreground && self.CanShowAppOpen) {
            AdsManager::Instance()->ShowAppOpenAd();
        }
    });
}

void GoogleAdsManager::LoadAppOpenAd() {
    Print("Requesting App Open ad.");
    ClearMemory();
    if (IsAppOpenAdAvailable()) {
        return;
    }
    DestroyAppOpenAd();
    const std::string& unit =
        IsLowMemoryDevice() ? UnitId(ads->LowAppOpenID) : UnitId(ads->AppOpenID);
    if (unit.empty()) {
        return;
    }
    Sdk().LoadAppOpenAd(unit, CreateAdRequest(), Completion(&GoogleAdsManager::OnAppOpenLoaded));
}

void GoogleAdsManager::OnAppOpenLoaded(std::shared_ptr<AdMob::AppOpenAd> ad,
                                       std::optional<AdError> error) {
    if (error) {
        Print("App open ad failed to load with error: " + error->Message);
        return;
    }
    if (!ad) {
        Print("App open ad failed to load.");
        return;
    }
    Print("App Open ad loaded. Please background the app and return.");
    // Two loads may have been in flight: the one held goes before it is replaced.
    if (appOpenAd != ad) {
        DestroyAppOpenAd();
    }
    appOpenAd = ad;
    appOpenExpireTime = LocalNow() + APPOPEN_TIMEOUT;
    Subscribe(appOpenAd, &GoogleAdsManager::appOpenAd,
              {&GoogleAdsManager::OnAppOpenOpened, &GoogleAdsManager::OnAppOpenClosed,
               &GoogleAdsManager::OnAppOpenImpression, &GoogleAdsManager::OnAppOpenClicked,
               &GoogleAdsManager::OnAppOpenFailed, &GoogleAdsManager::OnAppOpenPaid});
}

bool GoogleAdsManager::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && LocalNow() < appOpenExpireTime;
}

void GoogleAdsManager::ShowAppOpenAd() {
    CanShowAppOpen = false;
    if (IsAppOpenAdAvailable()) {
        appOpenAd->Show();
    }
}

void GoogleAdsManager::DestroyAppOpenAd() {
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
}

void GoogleAdsManager::OnAppOpenOpened() {
    Print("App open ad opened.");
    CanShowAppOpen = false;
    if (bannerView) {
        bannerView->Hide();
    }
    LevelPlayAdsManager::Instance()->HideBanner();
    MaxAdsManager::Instance()->HideBanner();
    LogAdsEvent("ADMOB_AppOpen_Shown");
}

void GoogleAdsManager::OnAppOpenClosed() {
    Print("App open ad closed.");
    AdsManager::Instance()->LoadAd();
    AdsManager::Instance()->ShowBanner();
    LogAdsEvent("ADMOB_AppOpen_End");
}

void GoogleAdsManager::OnAppOpenImpression() {
    Print("App open ad recorded an impression.");
}

void GoogleAdsManager::OnAppOpenClicked() {
    Print("App open ad recorded a click.");
}

void GoogleAdsManager::OnAppOpenFailed(const AdError& error) {
    Print("App open ad failed to show with error: " + error.Message);
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_AppOpen_Error");
}

void GoogleAdsManager::OnAppOpenPaid(const AdValue& value) {
    Print(PaidText("App open ad received a paid event.", value));
}

// --- Interstitial ----------------------------------------------------------------------------

void GoogleAdsManager::LoadInterstitialAd() {
    const std::string& unit =
        IsLowMemoryDevice() ? UnitId(ads->LowInterstitialID) : UnitId(ads->InterstitialID);
    if (unit.empty()) {
        interstitialAd.reset();
        return;
    }
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    Sdk().LoadInterstitialAd(unit, CreateAdRequest(),
                             Completion(&GoogleAdsManager::OnInterstitialLoaded));
}

void GoogleAdsManager::OnInterstitialLoaded(std::shared_ptr<AdMob::InterstitialAd> ad,
                                            std::optional<AdError> error) {
    if (error) {
        Print("Interstitial ad failed to load with error: " + error->Message);
        return;
    }
    if (!ad) {
        Print("Interstitial ad failed to load.");
        return;
    }
    Print("Interstitial ad loaded.");
    interstitialAd = ad;
    Subscribe(
        interstitialAd, &GoogleAdsManager::interstitialAd,
        {&GoogleAdsManager::OnInterstitialOpened, &GoogleAdsManager::OnInterstitialClosed,
         &GoogleAdsManager::OnInterstitialImpression, &GoogleAdsManager::OnInterstitialClicked,
         &GoogleAdsManager::OnInterstitialFailed, &GoogleAdsManager::OnInterstitialPaid});
}

bool GoogleAdsManager::isInterstitialLoaded() const {
    return interstitialAd && interstitialAd->CanShowAd();
}

void GoogleAdsManager::ShowInterstitialAd() {
    if (isInterstitialLoaded()) {
        interstitialAd->Show();
    }
}

void GoogleAdsManager::OnInterstitialOpened() {
    Print("Interstitial ad opening.");
    CanShowAppOpen = false;
    LogAdsEvent("ADMOB_Inter_Shown");
}

void GoogleAdsManager::OnInterstitialClosed() {
    Print("Interstitial ad closed.");
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Inter_End");
}

void GoogleAdsManager::OnInterstitialImpression() {
    Print("Interstitial ad recorded an impression.");
}

void GoogleAdsManager::OnInterstitialClicked() {
    Print("Interstitial ad recorded a click.");
}

void GoogleAdsManager::OnInterstitialFailed(const AdError& error) {
    Print("Interstitial ad failed to show with error: " + error.Message);
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Inter_Error");
}

void GoogleAdsManager::OnInterstitialPaid(const AdValue& value) {
    Print(PaidText("Interstitial ad received a paid event.", value));
}

// --- Rewarded --------------------------------------------------------------------------------

// Below the memory tier there are no rewarded ads from this network.
void GoogleAdsManager::LoadRewardedAd() {
    if (IsLowMemoryDevice()) {
        return;
    }
    rewardedAd.reset();
    const std::string& unit = UnitId(ads->RewardedID);
    if (unit.empty()) {
        return;
    }
    Sdk().LoadRewardedAd(unit, CreateAdRequest(), Completion(&GoogleAdsManager::OnRewardedLoaded));
}

void GoogleAdsManager::OnRewardedLoaded(std::shared_ptr<AdMob::RewardedAd> ad,
                                        std::optional<AdError> error) {
    if (error) {
        Print("Rewarded ad failed to load with error: " + error->Message);
        RewardedLoaded = false;
        return;
    }
    if (!ad) {
        Print("Rewarded ad failed to load.");
        RewardedLoaded = false;
        return;
    }
    Print("Rewarded ad loaded.");
    rewardedAd = ad;
    RewardedLoaded = true;
    // A rewarded ad is dropped, never destroyed, by a later load: what it still reports counts.
    Subscribe(rewardedAd, {},
              {&GoogleAdsManager::OnRewardedOpened, &GoogleAdsManager::OnRewardedClosed,
               &GoogleAdsManager::OnRewardedImpression, &GoogleAdsManager::OnRewardedClicked,
               &GoogleAdsManager::OnRewardedFailed, &GoogleAdsManager::OnRewardedPaid});
}

void GoogleAdsManager::ShowRewardedAd(RewardedCallback callback) {
    if (IsLowMemoryDevice()) {
        return;
    }
    rewardCallback = callback;
    if (rewardedAd && RewardedLoaded) {
        rewardedAd->Show(RewardTo(&GoogleAdsManager::OnRewardedEarned));
        return;
    }
    if (callback) {
        callback(false);
    }
}

void GoogleAdsManager::OnRewardedEarned(const Reward& reward) {
    if (rewardCallback) {
        rewardCallback(true);
    }
    Print("Rewarded ad granted a reward: " + AmountText(reward.Amount));
}

void GoogleAdsManager::OnRewardedOpened() {
    Print("Rewarded ad opening.");
    RewardedLoaded = false;
    CanShowAppOpen = false;
    LogAdsEvent("ADMOB_Rewarded_Shown");
}

void GoogleAdsManager::OnRewardedClosed() {
    Print("Rewarded ad closed.");
    RewardedLoaded = false;
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Rewarded_End");
}

void GoogleAdsManager::OnRewardedImpression() {
    Print("Rewarded ad recorded an impression.");
}

void GoogleAdsManager::OnRewardedClicked() {
    Print("Rewarded ad recorded a click.");
}

void GoogleAdsManager::OnRewardedFailed(const AdError& error) {
    Print("Rewarded ad failed to show with error: " + error.Message);
    RewardedLoaded = false;
    if (rewardCallback) {
        rewardCallback(false);
    }
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Reward_Error");
}

void GoogleAdsManager::OnRewardedPaid(const AdValue& value) {
    Print(PaidText("Rewarded ad received a paid event.", value));
}

// --- Rewarded interstitial -------------------------------------------------------------------

void GoogleAdsManager::LoadRewardedInterstitialAd() {
    if (IsLowMemoryDevice()) {
        return;
    }
    const std::string& unit = UnitId(ads->RewardedInterstitial);
    if (unit.empty()) {
        RewardedInterstitialLoaded = false;
        return;
    }
    // The held one stays until a new one arrives.
    Sdk().LoadRewardedInterstitialAd(unit, CreateAdRequest(),
                                     Completion(&GoogleAdsManager::OnRewardedInterstitialLoaded));
}

void GoogleAdsManager::OnRewardedInterstitialLoaded(
    std::shared_ptr<AdMob::RewardedInterstitialAd> ad, std::optional<AdError> error) {
    if (error) {
        Print("Rewarded intersitial ad failed to load with error: " + error->Message);
        RewardedInterstitialLoaded = false;
        return;
    }
    if (!ad) {
        Print("Rewarded intersitial ad failed to load.");
        RewardedInterstitialLoaded = false;
        return;
    }
    Print("Rewarded interstitial ad loaded.");
    rewardedInterstitialAd = ad;
    RewardedInterstitialLoaded = true;
    Subscribe(rewardedInterstitialAd, {},
              {&GoogleAdsManager::OnRewardedInterstitialOpened,
               &GoogleAdsManager::OnRewardedInterstitialClosed,
               &GoogleAdsManager::OnRewardedInterstitialImpression,
               &GoogleAdsManager::OnRewardedInterstitialClicked,
               &GoogleAdsManager::OnRewardedInterstitialFailed,
               &GoogleAdsManager::OnRewardedInterstitialPaid});
}

void GoogleAdsManager::ShowRewardedInterstitialAd(RewardedCallback callback) {
    if (IsLowMemoryDevice()) {
        return;
    }
    rewardCallback = callback;
    if (rewardedInterstitialAd && RewardedInterstitialLoaded) {
        rewardedInterstitialAd->Show(RewardTo(&GoogleAdsManager::OnRewardedInterstitialEarned));
        return;
    }
    if (callback) {
        callback(false);
    }
    Print("Rewarded Interstitial ad is not ready yet.");
}

void GoogleAdsManager::OnRewardedInterstitialEarned(const Reward& reward) {
    if (rewardCallback) {
        rewardCallback(true);
    }
    Print("Rewarded interstitial granded a reward: " + AmountText(reward.Amount));
}

void GoogleAdsManager::OnRewardedInterstitialOpened() {
    Print("Rewarded intersitial ad opening.");
    RewardedInterstitialLoaded = false;
    CanShowAppOpen = false;
    LogAdsEvent("ADMOB_Rewarded_Shown");
}

void GoogleAdsManager::OnRewardedInterstitialClosed() {
    Print("Rewarded intersitial ad closed.");
    RewardedInterstitialLoaded = false;
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Rewarded_End");
}

void GoogleAdsManager::OnRewardedInterstitialImpression() {
    Print("Rewarded intersitial ad recorded an impression.");
}

void GoogleAdsManager::OnRewardedInterstitialClicked() {
    Print("Rewarded intersitial ad recorded a click.");
}

void GoogleAdsManager::OnRewardedInterstitialFailed(const AdError& error) {
    Print("Rewarded intersitial ad failed to show with error: " + error.Message);
    RewardedInterstitialLoaded = false;
    if (rewardCallback) {
        rewardCallback(false);
    }
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Reward_Error");
}

void GoogleAdsManager::OnRewardedInterstitialPaid(const AdValue& value) {
    Print(PaidText("Rewarded intersitial ad received a paid event.", value));
}

// --- Banner ----------------------------------------------------------------------------------

void GoogleAdsManager::ShowBanner() {
    switch (AdsManager::Instance()->BannerBehaviourOnHide) {
        case AdsManager::BannerBehavior::HideBanner:
            if (bannerView) {
                bannerView->Show();
                return;
            }
            RequestBanner();
            return;
        case AdsManager::BannerBehavior::DestroyBanner:
            RequestBanner();
            return;
    }
}

void GoogleAdsManager::HideBanner() {
    if (bannerView) {
        bannerView->Hide();
    }
}

void GoogleAdsManager::DestroyBanner() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}

void GoogleAdsManager::RequestBanner() {
    if (!NativeAdsManager::Instance()->CanShowBanner) {
        return;
    }
    const std::string& unit = IsLowMemoryDevice() ? UnitId(ads->LowBanner) : UnitId(ads->BannerID);
    // With no unit there is nothing to ask AdMob for: the next network takes over, and the
    // fallback removes whatever banner is held when it does.
    if (unit.empty()) {
        StartRoutine(OnBannerFailed());
        return;
    }
    ClearMemory();
    DestroyBanner();
    bannerView = CreateBanner(unit);
    if (!bannerView) {
        return;
    }
    Subscribe(bannerView, &GoogleAdsManager::bannerView,
              {&GoogleAdsManager::OnBannerLoaded, &GoogleAdsManager::OnFirstBannerLoadFailed,
               &GoogleAdsManager::OnViewOpened, &GoogleAdsManager::OnViewClosed,
               &GoogleAdsManager::OnViewPaid});
    bannerView->LoadAd(CreateAdRequest());
}

void GoogleAdsManager::RequestSecondBanner() {
    if (!NativeAdsManager::Instance()->CanShowBanner) {
        return;
    }
    const std::string& unit = UnitId(ads->LowBanner);
    if (unit.empty()) {
        StartRoutine(OnBannerFailed());
        return;
    }
    DestroyBanner();
    bannerView = CreateBanner(unit);
    if (!bannerView) {
        return;
    }
    Subscribe(bannerView, &GoogleAdsManager::bannerView,
              {&GoogleAdsManager::OnBannerLoaded, &GoogleAdsManager::OnSecondBannerLoadFailed,
               &GoogleAdsManager::OnViewOpened, &GoogleAdsManager::OnViewClosed,
               &GoogleAdsManager::OnViewPaid});
    bannerView->LoadAd(CreateAdRequest());
}

std::shared_ptr<AdMob::BannerView> GoogleAdsManager::CreateBanner(const std::string& unit) const {
    AdMob::AdSize size;
    switch (AdsManager::Instance()->Banner) {
        case AdsManager::BannerType::SmallBanner:
            size = IsTablet() ? AdMob::AdSize::Custom(TabletBannerWidth, TabletBannerHeight)
                              : AdMob::AdSize::Banner();
            break;
        case AdsManager::BannerType::LargeBanner:
            size = AdMob::AdSize::CurrentOrientationAnchoredAdaptive(AdMob::AdSize::FullWidth);
            break;
        case AdsManager::BannerType::None:
        default:
            return nullptr;
    }
    return Sdk().CreateBannerView(unit, size, AdMob::AdPosition::Top);
}

Engine::Routine GoogleAdsManager::OnBannerFailed() {
    co_await Engine::WaitRealSeconds{FallbackDelaySeconds};
    if (bannerView) {
        bannerView->Hide();
        DestroyBanner();
    }
    LevelPlayAdsManager::Instance()->ShowBanner();
}

void GoogleAdsManager::OnBannerLoaded() {
    Print("Banner ad loaded.");
    MaxAdsManager::Instance()->HideBanner();
    LevelPlayAdsManager::Instance()->HideBanner();
    LogAdsEvent("ad_impression_ADMOB_Banner");
}

void GoogleAdsManager::OnFirstBannerLoadFailed(const AdError& error) {
    Print("Banner ad failed to load with error: " + error.Message);
    RequestSecondBanner();
}

void GoogleAdsManager::OnSecondBannerLoadFailed(const AdError& error) {
    Print("Banner ad failed to load with error: " + error.Message);
    StartRoutine(OnBannerFailed());
}

void GoogleAdsManager::OnViewOpened() {
    Print("Banner ad opening.");
}

void GoogleAdsManager::OnViewClosed() {
    Print("Banner ad closed.");
}

void GoogleAdsManager::OnViewPaid(const AdValue& value) {
    Print(PaidText("Banner ad received a paid event.", value));
}

// --- Native banner ---------------------------------------------------------------------------

void GoogleAdsManager::ShowNativeBanner() {
    switch (AdsManager::Instance()->NativeBehaviourOnHide) {
        case AdsManager::NativeBehavior::HideNative:
            if (nativeBanner) {
                nativeBanner->Show();
                return;
            }
            RequestNativeBanner();
            return;
        case AdsManager::NativeBehavior::DestroyNative:
            RequestNativeBanner();
            return;
    }
}

void GoogleAdsManager::HideNativeBanner() {
    if (nativeBanner) {
        nativeBanner->Hide();
    }
}

void GoogleAdsManager::DestroyNativeBanner() {
    if (nativeBanner) {
        nativeBanner->Destroy();
        nativeBanner.reset();
    }
}

void GoogleAdsManager::RequestNativeBanner() {
    if (!NativeAdsManager::Instance()->CanShowNative) {
        return;
    }
    const std::string& unit =
        IsLowMemoryDevice() ? UnitId(ads->LowNativeBanner) : UnitId(ads->NativeBanner);
    // As for the banner: no unit, no request; the fallback hands over.
    if (unit.empty()) {
        StartRoutine(OnNativeFailed());
        return;
    }
    DestroyNativeBanner();
    nativeBanner = CreateNativeBanner(unit);
    Subscribe(nativeBanner, &GoogleAdsManager::nativeBanner,
              {&GoogleAdsManager::OnNativeLoaded, &GoogleAdsManager::OnFirstNativeLoadFailed,
               &GoogleAdsManager::OnViewOpened, &GoogleAdsManager::OnViewClosed,
               &GoogleAdsManager::OnViewPaid});
    nativeBanner->LoadAd(CreateAdRequest());
}

void GoogleAdsManager::RequestSecondNativeBanner() {
    if (!NativeAdsManager::Instance()->CanShowNative) {
        return;
    }
    const std::string& unit = UnitId(ads->LowNativeBanner);
    if (unit.empty()) {
        StartRoutine(OnNativeFailed());
        return;
    }
    DestroyNativeBanner();
    nativeBanner = CreateNativeBanner(unit);
    Subscribe(nativeBanner, &GoogleAdsManager::nativeBanner,
              {&GoogleAdsManager::OnNativeLoaded, &GoogleAdsManager::OnSecondNativeLoadFailed,
               &GoogleAdsManager::OnViewOpened, &GoogleAdsManager::OnViewClosed,
               &GoogleAdsManager::OnViewPaid});
    nativeBanner->LoadAd(CreateAdRequest());
}

// Whatever the banner type says.
std::shared_ptr<AdMob::BannerView> GoogleAdsManager::CreateNativeBanner(
    const std::string& unit) const {
    const AdMob::AdSize size = IsTablet()
                                   ? AdMob::AdSize::Custom(TabletNativeSide, TabletNativeSide)
                                   : AdMob::AdSize::MediumRectangle();
    return Sdk().CreateBannerView(unit, size, AdMob::AdPosition::BottomLeft);
}

Engine::Routine GoogleAdsManager::OnNativeFailed() {
    co_await Engine::WaitRealSeconds{FallbackDelaySeconds};
    if (nativeBanner) {
        nativeBanner->Hide();
        DestroyNativeBanner();
    }
    const Engine::Ref<MaxAdsManager> max = MaxAdsManager::Instance();
    if (max->CanLoadNativeBanner()) {
        max->ShowNativeBanner();
    }
}

void GoogleAdsManager::OnNativeLoaded() {
    Print("Banner ad loaded.");
    MaxAdsManager::Instance()->HideNativeBanner();
    LogAdsEvent("ad_impression_ADMOB_N_Banner");
}

void GoogleAdsManager::OnFirstNativeLoadFailed(const AdError& error) {
    Print("Banner ad failed to load with error: " + error.Message);
    RequestSecondNativeBanner();
}

void GoogleAdsManager::OnSecondNativeLoadFailed(const AdError& error) {
    Print("Banner ad failed to load with error: " + error.Message);
    StartRoutine(OnNativeFailed());
}

}  // namespace OrbAds
