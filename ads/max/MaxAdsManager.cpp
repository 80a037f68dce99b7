/*
 * Drives the MAX SDK for app-open, interstitial, rewarded, banner and MREC ads. Init reads the
 * ids, sets the key and starts the SDK; the SDK's initialized event then subscribes the handlers
 * of each format and loads the full-screen ads. Banner and MREC are created only when shown.
 * Events pass through Subscribe onto the main thread, where the handlers update the record of ads
 * on screen, ask the facade to reload, call the reward callback and log analytics events. Most
 * operations first ask for the memory tier and read the ids afresh.
 */
#include "ads/max/MaxAdsManager.h"

#include <tuple>
#include <utility>

#include "ads/admob/GoogleAdsManager.h"
#include "ads/analytics/OrbAnalytics.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/config/AdsConfigLoader.h"
#include "ads/device/DeviceTypeChecker.h"
#include "ads/facade/AdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "engine/device/Device.h"
#include "engine/object/MissingObjectError.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "sdks/Sdks.h"
#include "sdks/max/MaxSdk.h"

namespace OrbAds {

namespace {

using Sdks::Max::AdInfo;
using Sdks::Max::AdViewPosition;
using Sdks::Max::ErrorInfo;

constexpr float PhoneBannerWidth = 320;
constexpr double ChainEndDelay = 0.1;

// Goes through the facade, so what is loaded next is the facade's choice, not necessarily the
// format that has just ended.
void ReloadAds() {
    AdsManager::Instance()->LoadAd();
}

// The flag lives in the AdMob adapter, so clearing it here affects app-open ads beyond this
// network.
void ClearAppOpenPermission() {
    GoogleAdsManager::Instance()->CanShowAppOpen = false;
}

}  // namespace

void MaxAdsManager::Reflect(Engine::Reflector& reflector) {
    reflector.Field("ShowDebug", ShowDebug);
}

// Takes the loader's record once. Without a loader, ads is left as it was, and GetIds throws if
// that is null.
void MaxAdsManager::Start() {
    if (auto loader = AdsConfigLoader::Instance()) {
        ads = loader->adsConfigAndroid;
    }
}

Sdks::Max::MaxSdk& MaxAdsManager::Sdk() {
    return Sdks::MaxAds(Engine::Runtime::Current());
}

// Asked of the facade at every call instead of being cached, so all gates in this adapter follow
// its current answer.
bool MaxAdsManager::HaveMemory() {
    return AdsManager::Instance()->HaveMemory();
}

void MaxAdsManager::Logger(const std::string& str) const {
    if (ShowDebug) {
        Engine::LogInfo(str);
    }
}

// Copies the ids out of the shared record. It runs before each load and show, so a changed record
// takes effect at the next operation. The readiness checks do not call it; they use the ids copied
// last.
void MaxAdsManager::GetIds() {
    if (!ads) {
        throw Engine::MissingObjectError("OrbAds.AdsConfigAndroid");
    }
    AppOpenAdUnitId = IdText(ads->AppLovinAppOpenID);
    bannerAdUnitId = IdText(ads->AppLovinBannerID);
    adUnitId = IdText(ads->AppLovinInterstitialID);
    RewardedadUnitId = IdText(ads->AppLovinRewardedID);
    mrecAdUnitId = IdText(ads->AppLovinNativeBannerID);
}

template <class... Args>
void MaxAdsManager::Subscribe(Sdks::SdkEvent<Args...>& event, Handler handler,
                              void (MaxAdsManager::*method)(const Args&...)) {
    // The owner together with the handler's number identifies one subscription, so the removal
    // below takes out this handler and leaves the adapter's others in place.
    const Sdks::HandlerKey key{this, static_cast<int>(handler)};
    // Fetched now, while subscribing, so the callback need not look up the current runtime on the
    // SDK's thread.
    Engine::MainThreadQueue* mainThread = &Engine::Runtime::Current().MainThread();
    Engine::Ref<MaxAdsManager> self(*this);
    // Init may run again (after the privacy options form), and the SDK reports each
    // initialisation: a handler subscribed twice would report every ad and pay every reward
    // twice.
    event.Remove(key);
    // The arguments are taken by value and moved into a tuple, because the posted task runs after
    // the SDK's call has returned. The adapter is looked up again inside the task: if it has been
    // destroyed in between, the event is dropped.
    event.Add(key, [mainThread, self, method](Args... args) {
        mainThread->Post([self, method, arguments = std::make_tuple(std::move(args)...)] {
            if (MaxAdsManager* adapter = self.Get()) {
                std::apply([&](const Args&... each) { (adapter->*method)(each...); }, arguments);
            }
        });
    });
}

// ---- Start-up ----

void MaxAdsManager::Init() {
    if (!HaveMemory()) {
        return;
    }
    GetIds();
    // Subscribed before InitializeSdk, so the completion event cannot be raised without a
    // listener.
    Subscribe(Sdk().OnSdkInitializedEvent, Handler::SdkInitialized,
              &MaxAdsManager::OnSdkInitialized);
    // Reads ads directly, which is sound here because GetIds above has already thrown if it is
    // null. The key must be set before the SDK is started.
    Sdk().SetSdkKey(IdText(ads->AppLovinSDKKey));
    Sdk().InitializeSdk();
    Logger("Initializing");
}

// The first three calls subscribe and then load at once. The last two only subscribe, since their
// ads are requested by ShowBanner and ShowNativeBanner.
void MaxAdsManager::OnSdkInitialized(const Sdks::Max::SdkConfiguration& /*configuration*/) {
    InitializeAppOpen();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRECAds();
}

void MaxAdsManager::InitializeAppOpen() {
    Sdks::Max::FullScreenAdEvents& events = Sdk().AppOpen;
    Subscribe(events.OnAdLoadedEvent, Handler::AppOpenLoaded, &MaxAdsManager::OnAppOpenLoadedEvent);
    Subscribe(events.OnAdLoadFailedEvent, Handler::AppOpenLoadFailed,
              &MaxAdsManager::OnAppOpenLoadFailedEvent);
    Subscribe(events.OnAdDisplayedEvent, Handler::AppOpenDisplayed,
              &MaxAdsManager::OnAppOpenDisplayedEvent);
    Subscribe(events.OnAdDisplayFailedEvent, Handler::AppOpenDisplayFailed,
              &MaxAdsManager::OnAppOpenAdFailedToDisplayEvent);
    Subscribe(events.OnAdClickedEvent, Handler::AppOpenClicked,
              &MaxAdsManager::OnAppOpenClickedEvent);
    Subscribe(events.OnAdHiddenEvent, Handler::AppOpenHidden, &MaxAdsManager::OnAppOpenHiddenEvent);
    Subscribe(events.OnAdRevenuePaidEvent, Handler::AppOpenRevenuePaid,
              &MaxAdsManager::OnAdRevenuePaidEvent);
    // Loads last, so that the loaded or failed event of this first request already has its
    // handler.
    LoadAppOpenAd();
}

void MaxAdsManager::InitializeInterstitialAds() {
    Sdks::Max::FullScreenAdEvents& events = Sdk().Interstitial;
    Subscribe(events.OnAdLoadedEvent, Handler::InterstitialLoaded,
              &MaxAdsManager::OnInterstitialLoadedEvent);
    Subscribe(events.OnAdLoadFailedEvent, Handler::InterstitialLoadFailed,
              &MaxAdsManager::OnInterstitialLoadFailedEvent);
    Subscribe(events.OnAdDisplayedEvent, Handler::InterstitialDisplayed,
              &MaxAdsManager::OnInterstitialDisplayedEvent);
    Subscribe(events.OnAdDisplayFailedEvent, Handler::InterstitialDisplayFailed,
              &MaxAdsManager::OnInterstitialAdFailedToDisplayEvent);
    Subscribe(events.OnAdClickedEvent, Handler::InterstitialClicked,
              &MaxAdsManager::OnInterstitialClickedEvent);
    Subscribe(events.OnAdHiddenEvent, Handler::InterstitialHidden,
              &MaxAdsManager::OnInterstitialHiddenEvent);
    Subscribe(events.OnAdRevenuePaidEvent, Handler::InterstitialRevenuePaid,
              &MaxAdsManager::OnAdRevenuePaidEvent);
    // As for app-open ads, the request follows the subscriptions. LoadInterstitial still applies
    // its own memory and id checks.
    LoadInterstitial();
}

void MaxAdsManager::InitializeRewardedAds() {
    Sdks::Max::RewardedAdEvents& events = Sdk().Rewarded;
    Subscribe(events.OnAdLoadedEvent, Handler::RewardedLoaded,
              &MaxAdsManager::OnRewardedAdLoadedEvent);
    Subscribe(events.OnAdLoadFailedEvent, Handler::RewardedLoadFailed,
              &MaxAdsManager::OnRewardedAdLoadFailedEvent);
    Subscribe(events.OnAdDisplayedEvent, Handler::RewardedDisplayed,
              &MaxAdsManager::OnRewardedAdDisplayedEvent);
    Subscribe(events.OnAdDisplayFailedEvent, Handler::RewardedDisplayFailed,
              &MaxAdsManager::OnRewardedAdFailedToDisplayEvent);
    Subscribe(events.OnAdClickedEvent, Handler::RewardedClicked,
              &MaxAdsManager::OnRewardedAdClickedEvent);
    Subscribe(events.OnAdHiddenEvent, Handler::RewardedHidden,
              &MaxAdsManager::OnRewardedAdHiddenEvent);
    Subscribe(events.OnAdRevenuePaidEvent, Handler::RewardedRevenuePaid,
              &MaxAdsManager::OnAdRevenuePaidEvent);
    // Only rewarded ads have this event. It is separate from the hidden event, so earning the
    // reward and closing the ad are handled independently.
    Subscribe(events.OnAdReceivedRewardEvent, Handler::RewardedReceivedReward,
              &MaxAdsManager::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
}

void MaxAdsManager::InitializeBannerAds() {
    Sdks::Max::AdViewEvents& events = Sdk().Banner;
    Subscribe(events.OnAdLoadedEvent, Handler::BannerLoaded, &MaxAdsManager::OnBannerAdLoadedEvent);
    Subscribe(events.OnAdLoadFailedEvent, Handler::BannerLoadFailed,
              &MaxAdsManager::OnBannerAdLoadFailedEvent);
    Subscribe(events.OnAdClickedEvent, Handler::BannerClicked,
              &MaxAdsManager::OnBannerAdClickedEvent);
    Subscribe(events.OnAdRevenuePaidEvent, Handler::BannerRevenuePaid,
              &MaxAdsManager::OnAdRevenuePaidEvent);
    Subscribe(events.OnAdExpandedEvent, Handler::BannerExpanded,
              &MaxAdsManager::OnBannerAdExpandedEvent);
    Subscribe(events.OnAdCollapsedEvent, Handler::BannerCollapsed,
              &MaxAdsManager::OnBannerAdCollapsedEvent);
}

void MaxAdsManager::InitializeMRECAds() {
    Sdks::Max::AdViewEvents& events = Sdk().MRec;
    Subscribe(events.OnAdLoadedEvent, Handler::MRecLoaded, &MaxAdsManager::OnMRecAdLoadedEvent);
    Subscribe(events.OnAdLoadFailedEvent, Handler::MRecLoadFailed,
              &MaxAdsManager::OnMRecAdLoadFailedEvent);
    Subscribe(events.OnAdClickedEvent, Handler::MRecClicked, &MaxAdsManager::OnMRecAdClickedEvent);
    Subscribe(events.OnAdRevenuePaidEvent, Handler::MRecRevenuePaid,
              &MaxAdsManager::OnAdRevenuePaidEvent);
    Subscribe(events.OnAdExpandedEvent, Handler::MRecExpanded,
              &MaxAdsManager::OnMRecAdExpandedEvent);
    Subscribe(events.OnAdCollapsedEvent, Handler::MRecCollapsed,
              &MaxAdsManager::OnMRecAdCollapsedEvent);
}

// ---- App-open ads: the memory tier is not consulted ----

void MaxAdsManager::LoadAppOpenAd() {
    // Must precede the availability test, which asks the SDK about the id stored here. A ready ad
    // is kept and not requested again.
    GetIds();
    if (AppOpenAdUnitId.empty() || IsAppOpenAdAvailable()) {
        return;
    }
    Sdk().LoadAppOpenAd(AppOpenAdUnitId);
}

bool MaxAdsManager::IsAppOpenAdAvailable() const {
    return !AppOpenAdUnitId.empty() && Sdk().IsAppOpenAdReady(AppOpenAdUnitId);
}

void MaxAdsManager::ShowAppOpenAd() {
    // Comes before the checks, so the permission is withdrawn even when no ad turns out to be
    // ready.
    ClearAppOpenPermission();
    GetIds();
    if (AppOpenAdUnitId.empty() || !IsAppOpenAdAvailable()) {
        return;
    }
    // Recorded before the SDK is asked, so the ad already counts as up before its displayed event
    // arrives. The hidden or the display-failed handler ends it.
    _adsUp.Showing(FullScreenAdsUp::Kind::AppOpen);
    Sdk().ShowAppOpenAd(AppOpenAdUnitId);
}

// ---- Interstitials ----

void MaxAdsManager::LoadInterstitial() {
    if (!HaveMemory()) {
        return;
    }
    GetIds();
    if (adUnitId.empty() || isInterstitialLoaded()) {
        return;
    }
    Sdk().LoadInterstitial(adUnitId);
}

// The order of the tests matters: below the memory tier, or with no id, the SDK is not queried at
// all.
bool MaxAdsManager::isInterstitialLoaded() const {
    return HaveMemory() && !adUnitId.empty() && Sdk().IsInterstitialReady(adUnitId);
}

void MaxAdsManager::ShowInterstitialAd() {
    if (!HaveMemory()) {
        return;
    }
    GetIds();
    if (adUnitId.empty() || !isInterstitialLoaded()) {
        return;
    }
    // Reached only with a ready ad; an early return above must leave the record untouched, as no
    // later event would end it.
    _adsUp.Showing(FullScreenAdsUp::Kind::Interstitial);
    Sdk().ShowInterstitial(adUnitId);
}

// ---- Rewarded ads ----

void MaxAdsManager::LoadRewardedAd() {
    if (!HaveMemory()) {
        return;
    }
    GetIds();
    if (RewardedadUnitId.empty() || isRewardedLoaded()) {
        return;
    }
    Sdk().LoadRewardedAd(RewardedadUnitId);
}

// Like isInterstitialLoaded, this uses the id from the last GetIds, so it answers false until an
// id has been read.
bool MaxAdsManager::isRewardedLoaded() const {
    return HaveMemory() && !RewardedadUnitId.empty() && Sdk().IsRewardedAdReady(RewardedadUnitId);
}

// The early returns do not call the callback. Once an ad is shown, it gets true from the reward
// event or false from a failed display.
void MaxAdsManager::ShowRewardedAd(RewardedCallback callback) {
    if (!HaveMemory()) {
        return;
    }
    // Kept before the tests below, so it replaces the last one even when nothing is shown.
    rewardCallback = std::move(callback);
    GetIds();
    if (RewardedadUnitId.empty() || !isRewardedLoaded()) {
        return;
    }
    _adsUp.Showing(FullScreenAdsUp::Kind::Rewarded);
    Sdk().ShowRewardedAd(RewardedadUnitId);
}

// ---- Banner ----

bool MaxAdsManager::CanLoadBanner() {
    // Reads the ids without asking for the memory tier, so bannerAdUnitId can be filled even where
    // Init returned early. ShowBanner's first test relies on an id read beforehand.
    GetIds();
    return !bannerAdUnitId.empty();
}

// A small banner is 320 wide on a phone and TabletBannerWidth on a tablet; a large one on a screen
// 1080 pixels wide gives 1080. Other types give no value, and ShowBanner then leaves the SDK's
// width alone.
std::optional<float> MaxAdsManager::BannerWidth() {
    switch (AdsManager::Instance()->Banner) {
        case AdsManager::BannerType::SmallBanner:
            return DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet
                       ? static_cast<float>(TabletBannerWidth)
                       : PhoneBannerWidth;
        case AdsManager::BannerType::LargeBanner:
            // Pixels as the engine reports them, unconverted.
            return static_cast<float>(Engine::Runtime::Current().GetDevice().ScreenWidth());
        default:
            return std::nullopt;
    }
}

void MaxAdsManager::ShowBanner() {
    if (!NativeAdsManager::Instance()->CanShowBanner || bannerAdUnitId.empty()) {
        return;
    }
    // Below the memory tier the SDK was never started, so nothing is sent to it: the banner
    // chain ends as it does when the MAX banner fails to load.
    if (!HaveMemory()) {
        StartRoutine(OnBannerFailed());
        return;
    }
    // Hides under the old id before GetIds may replace it; in the reverse order a banner shown
    // under a changed id would stay on screen.
    HideBanner();
    GetIds();
    // An id the loader took away meanwhile switches the banner off.
    if (bannerAdUnitId.empty()) {
        return;
    }
    // The banner has to be created before it can be shown, sized or have its refresh stopped, as
    // those calls address it by id.
    Sdk().CreateBanner(bannerAdUnitId, AdViewPosition::TopCenter);
    Sdk().ShowBanner(bannerAdUnitId);
    if (std::optional<float> width = BannerWidth()) {
        Sdk().SetBannerWidth(bannerAdUnitId, *width);
    }
    // Keeps the SDK from replacing the banner on its own timer.
    Sdk().StopBannerAutoRefresh(bannerAdUnitId);
}

void MaxAdsManager::HideBanner() {
    if (HaveMemory() && !bannerAdUnitId.empty()) {
        Sdk().HideBanner(bannerAdUnitId);
    }
}

// Removes the banner from the SDK, whereas HideBanner only takes it out of view and leaves it
// existing.
void MaxAdsManager::DestroyBanner() {
    if (HaveMemory() && !bannerAdUnitId.empty()) {
        Sdk().DestroyBanner(bannerAdUnitId);
    }
}

// Ends the banner chain 0.1 seconds after the failure. Below the memory tier HideBanner does
// nothing, so only the event is logged.
Engine::Routine MaxAdsManager::OnBannerFailed() {
    co_await Engine::WaitRealSeconds{ChainEndDelay};
    HideBanner();
    LogAdsEvent("Banner_Failed");
}

// ---- MREC, the native banner ----

void MaxAdsManager::ShowNativeBanner() {
    if (!NativeAdsManager::Instance()->CanShowNative || mrecAdUnitId.empty()) {
        return;
    }
    // As for the banner: below the tier the native chain ends as on a failed MREC load.
    if (!HaveMemory()) {
        StartRoutine(OnNativeFailed());
        return;
    }
    GetIds();
    HideNativeBanner();
    if (mrecAdUnitId.empty()) {
        return;
    }
    Sdk().CreateMRec(mrecAdUnitId, AdViewPosition::CenterLeft);
    Sdk().ShowMRec(mrecAdUnitId);
    Sdk().StopMRecAutoRefresh(mrecAdUnitId);
    // Set when the MREC is requested, before its load result is known; a failed load sets it back
    // to false.
    NativeState = true;
}

void MaxAdsManager::HideNativeBanner() {
    if (HaveMemory() && !mrecAdUnitId.empty()) {
        Sdk().HideMRec(mrecAdUnitId);
        // Changes only when the hide was really sent; below the memory tier or without an id the
        // state stays as it was.
        NativeState = false;
    }
}

void MaxAdsManager::DestroyNativeBanner() {
    if (HaveMemory() && !mrecAdUnitId.empty()) {
        Sdk().DestroyMRec(mrecAdUnitId);
        NativeState = false;
    }
}

Engine::Routine MaxAdsManager::OnNativeFailed() {
    co_await Engine::WaitRealSeconds{ChainEndDelay};
    HideNativeBanner();
    // The native screen may have closed meanwhile; then the failure is no one's concern.
    if (NativeAdsManager::Instance()->CanShowNative) {
        LogAdsEvent("N_Banner_Failed");
    }
}

// ---- Other operations ----

void MaxAdsManager::AppOpenState(bool status) {
    // Writes the same AdMob flag that the show and displayed paths here clear, so the latest of
    // these calls wins.
    GoogleAdsManager::Instance()->CanShowAppOpen = status;
}

void MaxAdsManager::OpenDebugger() {
    Sdk().ShowMediationDebugger();
}

// ---- App-open handlers ----

void MaxAdsManager::OnAppOpenLoadedEvent(const std::string&, const AdInfo&) {
    Logger("Loaded AppOpen");
}

// Only logs; no new request is made from here, nor from the other load-failure handlers.
void MaxAdsManager::OnAppOpenLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    Logger(errorInfo.ToString());
}

// Unlike the other displayed handlers, this one also reports the showing to the facade.
void MaxAdsManager::OnAppOpenDisplayedEvent(const std::string&, const AdInfo&) {
    ClearAppOpenPermission();
    AdsManager::Instance()->AppOpenShown('M');
    LogAdsEvent("MAX_AppOpen_Shown");
}

void MaxAdsManager::OnAppOpenAdFailedToDisplayEvent(const std::string&, const ErrorInfo&,
                                                    const AdInfo&) {
    // Ended before the reload, so anything that asks during the reload no longer finds this ad up.
    _adsUp.Ended(FullScreenAdsUp::Kind::AppOpen);
    ReloadAds();
    LogAdsEvent("MAX_AppOpen_Error");
}

void MaxAdsManager::OnAppOpenClickedEvent(const std::string&, const AdInfo&) {}

void MaxAdsManager::OnAppOpenHiddenEvent(const std::string&, const AdInfo&) {
    _adsUp.Ended(FullScreenAdsUp::Kind::AppOpen);
    ReloadAds();
    LogAdsEvent("MAX_AppOpen_End");
}

// ---- Interstitial handlers ----

void MaxAdsManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    Logger("Loaded Inter");
}

void MaxAdsManager::OnInterstitialLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    Logger(errorInfo.ToString());
}

void MaxAdsManager::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {
    // An interstitial on screen withdraws the app-open permission too, as the other full-screen
    // formats do.
    ClearAppOpenPermission();
    LogAdsEvent("MAX_Inter_Shown");
}

void MaxAdsManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const ErrorInfo&,
                                                         const AdInfo&) {
    _adsUp.Ended(FullScreenAdsUp::Kind::Interstitial);
    ReloadAds();
    LogAdsEvent("MAX_Inter_Error");
}

void MaxAdsManager::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {}

// The counterpart of the display failure: whichever of the two arrives ends the record made in
// ShowInterstitialAd and triggers the reload.
void MaxAdsManager::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
    _adsUp.Ended(FullScreenAdsUp::Kind::Interstitial);
    ReloadAds();
    LogAdsEvent("MAX_Inter_End");
}

// ---- Rewarded handlers ----

void MaxAdsManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    Logger("Loaded Rewarded");
}

void MaxAdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    Logger(errorInfo.ToString());
}

void MaxAdsManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
    ClearAppOpenPermission();
    LogAdsEvent("MAX_Rewarded_Shown");
}

void MaxAdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const ErrorInfo&,
                                                     const AdInfo&) {
    _adsUp.Ended(FullScreenAdsUp::Kind::Rewarded);
    ReloadAds();
    // An empty std::function throws when called, hence the test. The callback is not cleared
    // afterwards, so it stays until the next ShowRewardedAd replaces it.
    if (rewardCallback) {
        rewardCallback(false);
    }
    LogAdsEvent("MAX_Rewarded_Error");
}

void MaxAdsManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

// Leaves rewardCallback alone, so a reward event is paid whether it arrives before or after the ad
// closes.
void MaxAdsManager::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    _adsUp.Ended(FullScreenAdsUp::Kind::Rewarded);
    ReloadAds();
    LogAdsEvent("MAX_Rewarded_End");
}

// The only place that reports success; the reward's own contents are ignored, and the callback
// receives just true.
void MaxAdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const Sdks::Max::Reward&,
                                                    const AdInfo&) {
    if (rewardCallback) {
        rewardCallback(true);
    }
}

// Shared by all five formats. Each still subscribes under its own Handler number, on its own
// event.
void MaxAdsManager::OnAdRevenuePaidEvent(const std::string&, const AdInfo&) {}

// ---- Banner handlers ----

void MaxAdsManager::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) {
    Logger("Loaded Banner");
    // The other networks' banners are removed only now that this one has loaded, so they can stay
    // in view while it is loading.
    GoogleAdsManager::Instance()->HideBanner();
    LevelPlayAdsManager::Instance()->HideBanner();
    LogAdsEvent("ad_impression_MAX_Banner");
}

void MaxAdsManager::OnBannerAdLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    Logger(errorInfo.ToString());
    // Started as a routine, so the handler returns at once and the hiding and logging follow after
    // the delay.
    StartRoutine(OnBannerFailed());
}

void MaxAdsManager::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {}
void MaxAdsManager::OnBannerAdExpandedEvent(const std::string&, const AdInfo&) {}
void MaxAdsManager::OnBannerAdCollapsedEvent(const std::string&, const AdInfo&) {}

// ---- MREC handlers ----

void MaxAdsManager::OnMRecAdLoadedEvent(const std::string&, const AdInfo&) {
    Logger("Loaded MREC");
    GoogleAdsManager::Instance()->HideNativeBanner();
    LogAdsEvent("ad_impression_MAX_N_Banner");
}

void MaxAdsManager::OnMRecAdLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    Logger(errorInfo.ToString());
    // Reset at once rather than after the delay in OnNativeFailed, so the state does not claim a
    // native banner in the meantime.
    NativeState = false;
    StartRoutine(OnNativeFailed());
}

void MaxAdsManager::OnMRecAdClickedEvent(const std::string&, const AdInfo&) {}
void MaxAdsManager::OnMRecAdExpandedEvent(const std::string&, const AdInfo&) {}
void MaxAdsManager::OnMRecAdCollapsedEvent(const std::string&, const AdInfo&) {}

}  // namespace OrbAds
