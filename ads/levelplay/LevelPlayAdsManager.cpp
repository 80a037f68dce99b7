/*
 * Runs LevelPlay's banner, interstitial and rewarded ads for the facade and turns the SDK's events
 * into work on the game's side. Each load or banner request first renews the handlers of its
 * format; an event then goes from the SDK's thread through the main-thread queue to a member
 * handler. Asking for a full-screen show sets a mark in _adsUp, and the close or show-failed
 * handler clears it and requests a new preload pass. A banner that fails to load is handed on to
 * MAX. Init reads the ad-id record that Start fetched, so Start has to run first for the key to
 * reach the SDK.
 */
#include "ads/levelplay/LevelPlayAdsManager.h"

#include <functional>
#include <string>
#include <utility>

#include "ads/admob/GoogleAdsManager.h"
#include "ads/analytics/OrbAnalytics.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/config/AdsConfigLoader.h"
#include "ads/device/DeviceTypeChecker.h"
#include "ads/facade/AdsManager.h"
#include "ads/max/MaxAdsManager.h"
#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"
#include "sdks/Sdks.h"

namespace OrbAds {

namespace {

using Sdks::LevelPlay::AdInfo;
using Sdks::LevelPlay::BannerSize;
using Sdks::LevelPlay::Error;
using Sdks::LevelPlay::ImpressionData;
using Sdks::LevelPlay::Placement;

constexpr const char* TestSuiteMetaDataKey = "is_test_suite";
constexpr const char* TestSuiteMetaDataValue = "enable";
constexpr double BannerFallbackSeconds = 0.1;

Sdks::LevelPlay::LevelPlaySdk& LevelPlayService() {
    return Sdks::LevelPlayAds(Engine::Runtime::Current());
}

std::string FailureText(const std::string& what, const char* codeLabel, const Error& error) {
    return what + ", " + codeLabel + std::to_string(error.Code) +
           ", description : " + error.Description;
}

}  // namespace

void LevelPlayAdsManager::Reflect(Engine::Reflector& reflector) {
    reflector.Field("ShowDebug", ShowDebug);
}

// The strings are the names that messages are sent by, so a method can be renamed freely but a
// changed string cuts off its senders.
void LevelPlayAdsManager::DeclareMessages(Engine::MessageTable& table) {
    table.Add("AppOpenState", &LevelPlayAdsManager::AppOpenState);
    table.Add("LoadDebugger", &LevelPlayAdsManager::LoadDebugger);
}

void LevelPlayAdsManager::Start() {
    // Without a loader the record is simply not set; Init tests it before reading the key.
    if (auto loader = AdsConfigLoader::Instance()) {
        ads = loader->adsConfigAndroid;
    }
}

// Subscriptions.

template <class... Args>
std::function<void(Args...)> LevelPlayAdsManager::OnMainThread(
    void (LevelPlayAdsManager::*handler)(Args...)) {
    // Looked up at subscription time, so the callback on the SDK's thread has only to post. It is
    // kept as a plain pointer, so the queue must outlive the subscription.
    Engine::MainThreadQueue* mainThread = &Engine::Runtime::Current().MainThread();
    Engine::Ref<LevelPlayAdsManager> self(*this);
    // The SDK raises from its own thread; the handlers touch the game, which is the main
    // thread's. Work that arrives after the adapter is gone does nothing.
    return [mainThread, self, handler](Args... args) {
        // The arguments are copied into the posted work because the event call has returned by the
        // time the queue runs it. The adapter is looked up only then, which also covers its
        // destruction between the event and the handler.
        mainThread->Post([self, handler, args...] {
            if (LevelPlayAdsManager* adapter = self.Get()) {
                (adapter->*handler)(args...);
            }
        });
    };
}

// Adds without removing what the key already holds, so code that can run more than once goes
// through Resubscribe.
template <class... Args>
void LevelPlayAdsManager::Subscribe(Sdks::SdkEvent<Args...>& event, Handler key,
                                    void (LevelPlayAdsManager::*handler)(Args...)) {
    event.Add(Key(key), OnMainThread(handler));
}

// The key is what makes replacement possible: std::function objects cannot be compared, so the old
// handler could not be found by its value. A handler must therefore keep the same key wherever it
// is subscribed.
template <class... Args>
void LevelPlayAdsManager::Resubscribe(Sdks::SdkEvent<Args...>& event, Handler key,
                                      void (LevelPlayAdsManager::*handler)(Args...)) {
    event.Remove(Key(key));
    Subscribe(event, key, handler);
}

void LevelPlayAdsManager::ResubscribeBannerHandlers() {
    auto& sdk = LevelPlayService();
    // Generic because the events differ in their arguments: the load failure carries an Error, the
    // other banner events an AdInfo.
    auto add = [this](auto& event, Handler key, auto handler) { Resubscribe(event, key, handler); };
    add(sdk.BannerAdLoaded, Handler::BannerLoaded, &LevelPlayAdsManager::BannerOnAdLoadedEvent);
    add(sdk.BannerAdLoadFailed, Handler::BannerLoadFailed,
        &LevelPlayAdsManager::BannerOnAdLoadFailedEvent);
    add(sdk.BannerAdClicked, Handler::BannerClicked, &LevelPlayAdsManager::BannerOnAdClickedEvent);
    add(sdk.BannerAdScreenPresented, Handler::BannerScreenPresented,
        &LevelPlayAdsManager::BannerOnAdScreenPresentedEvent);
    add(sdk.BannerAdScreenDismissed, Handler::BannerScreenDismissed,
        &LevelPlayAdsManager::BannerOnAdScreenDismissedEvent);
    add(sdk.BannerAdLeftApplication, Handler::BannerLeftApplication,
        &LevelPlayAdsManager::BannerOnAdLeftApplicationEvent);
}

void LevelPlayAdsManager::ResubscribeInterstitialHandlers() {
    auto& sdk = LevelPlayService();
    Resubscribe(sdk.InterstitialAdReady, Handler::InterstitialReady,
                &LevelPlayAdsManager::InterstitialOnAdReadyEvent);
    Resubscribe(sdk.InterstitialAdLoadFailed, Handler::InterstitialLoadFailed,
                &LevelPlayAdsManager::InterstitialOnAdLoadFailed);
    Resubscribe(sdk.InterstitialAdOpened, Handler::InterstitialOpened,
                &LevelPlayAdsManager::InterstitialOnAdOpenedEvent);
    Resubscribe(sdk.InterstitialAdClicked, Handler::InterstitialClicked,
                &LevelPlayAdsManager::InterstitialOnAdClickedEvent);
    Resubscribe(sdk.InterstitialAdShowSucceeded, Handler::InterstitialShowSucceeded,
                &LevelPlayAdsManager::InterstitialOnAdShowSucceededEvent);
    Resubscribe(sdk.InterstitialAdShowFailed, Handler::InterstitialShowFailed,
                &LevelPlayAdsManager::InterstitialOnAdShowFailedEvent);
    Resubscribe(sdk.InterstitialAdClosed, Handler::InterstitialClosed,
                &LevelPlayAdsManager::InterstitialOnAdClosedEvent);
    // One impression event serves every ad format. Init, ShowBanner and both full-screen loads
    // subscribe it under this same key, so they replace each other's handler instead of stacking
    // four.
    Resubscribe(sdk.ImpressionDataReady, Handler::Impression,
                &LevelPlayAdsManager::ImpressionSuccessEvent);
}

void LevelPlayAdsManager::ResubscribeRewardedHandlers() {
    auto& sdk = LevelPlayService();
    Resubscribe(sdk.RewardedVideoAdReady, Handler::RewardedReady,
                &LevelPlayAdsManager::RewardedVideoOnAdReadyEvent);
    Resubscribe(sdk.RewardedVideoAdLoadFailed, Handler::RewardedLoadFailed,
                &LevelPlayAdsManager::RewardedVideoOnAdLoadFailedEvent);
    Resubscribe(sdk.RewardedVideoAdOpened, Handler::RewardedOpened,
                &LevelPlayAdsManager::RewardedVideoOnAdOpenedEvent);
    Resubscribe(sdk.RewardedVideoAdClosed, Handler::RewardedClosed,
                &LevelPlayAdsManager::RewardedVideoOnAdClosedEvent);
    Resubscribe(sdk.RewardedVideoAdShowFailed, Handler::RewardedShowFailed,
                &LevelPlayAdsManager::RewardedVideoOnAdShowFailedEvent);
    Resubscribe(sdk.RewardedVideoAdRewarded, Handler::RewardedRewarded,
                &LevelPlayAdsManager::RewardedVideoOnAdRewardedEvent);
    Resubscribe(sdk.RewardedVideoAdClicked, Handler::RewardedClicked,
                &LevelPlayAdsManager::RewardedVideoOnAdClickedEvent);
    Resubscribe(sdk.ImpressionDataReady, Handler::Impression,
                &LevelPlayAdsManager::ImpressionSuccessEvent);
}

// Start-up.

// No guard against a second run: each run repeats every step, its additions included.
void LevelPlayAdsManager::Init() {
    auto& sdk = LevelPlayService();
    // LevelPlay expects this flag before its initialisation; the test suite that LoadDebugger
    // opens depends on it.
    sdk.SetMetaData(TestSuiteMetaDataKey, TestSuiteMetaDataValue);
    // Init runs again whenever consent is settled anew (the privacy options form); its handlers
    // are replaced rather than added again, so no event is handled twice.
    Resubscribe(sdk.SdkInitializationCompleted, Handler::SdkInitialized,
                &LevelPlayAdsManager::SdkInitializationCompletedEvent);
    sdk.ValidateIntegration();
    // Passed unchanged: the SDK answers for a missing or empty key.
    sdk.Init(ads ? IdText(ads->LevelPlayKey) : std::string());
    // Interstitial and rewarded handlers are not added here; LoadInterstitial and LoadRewarded
    // bring their own.
    ResubscribeBannerHandlers();
    Resubscribe(sdk.ImpressionDataReady, Handler::Impression,
                &LevelPlayAdsManager::ImpressionSuccessEvent);
    sdk.SetPauseGame(true);
}

// The facade's Init already asked for a preload pass without waiting for the SDK. This call
// restarts that pass, or starts another if it has ended, so the loads are requested again once
// LevelPlay is ready.
void LevelPlayAdsManager::SdkInitializationCompletedEvent() {
    LevelPlayService().SetPauseGame(true);
    AdsManager::Instance()->LoadAd();
}

// Full-screen ads.

void LevelPlayAdsManager::LoadInterstitial() {
    // Subscribed before the load, so that its ready or failure event cannot come before there is a
    // handler for it.
    ResubscribeInterstitialHandlers();
    LevelPlayService().LoadInterstitial();
}

void LevelPlayAdsManager::LoadRewarded() {
    ResubscribeRewardedHandlers();
    LevelPlayService().LoadRewardedVideo();
}

bool LevelPlayAdsManager::isInterstitialLoaded() const {
    // Asked of the SDK each time rather than remembered from the ready event, so the facade's
    // choice of network rests on the current state.
    return LevelPlayService().IsInterstitialReady();
}

bool LevelPlayAdsManager::isRewardedLoaded() const {
    return LevelPlayService().IsRewardedVideoAvailable();
}

void LevelPlayAdsManager::ShowInterstitialAd() {
    if (isInterstitialLoaded()) {
        // Set only when a show is really requested: the close and show-failed handlers are what
        // clear it, so a mark without a show would stay and hold up preloading.
        _adsUp.Showing(FullScreenAdsUp::Kind::Interstitial);
        LevelPlayService().ShowInterstitial();
    }
}

void LevelPlayAdsManager::ShowRewardedAd(RewardedCallback callback) {
    // With no ad ready the callback is neither stored nor called, and an earlier one stays in
    // place. The facade checks readiness before it comes here.
    if (!isRewardedLoaded()) {
        return;
    }
    // Stored before the show because the reward and show-failed handlers read it. There is one
    // slot, so each new show replaces the previous callback.
    rewardCallback = std::move(callback);
    _adsUp.Showing(FullScreenAdsUp::Kind::Rewarded);
    LevelPlayService().ShowRewardedVideo();
}

// The banner.

void LevelPlayAdsManager::ShowBanner() {
    // Refusing before HideBanner leaves a present banner on screen, unlike the default case below.
    if (!NativeAdsManager::Instance()->CanShowBanner) {
        return;
    }
    HideBanner();
    ResubscribeBannerHandlers();
    Resubscribe(LevelPlayService().ImpressionDataReady, Handler::Impression,
                &LevelPlayAdsManager::ImpressionSuccessEvent);

    BannerSize size;
    switch (AdsManager::Instance()->Banner) {
        case AdsManager::BannerType::SmallBanner:
            // Only the small banner depends on the device type; the large one uses the same
            // settings on phones and tablets.
            size = DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet
                       ? BannerSize::Custom(TabletBannerWidth, TabletBannerHeight)
                       : BannerSize::Standard();
            break;
        case AdsManager::BannerType::LargeBanner:
            size = BannerSize::Smart();
            size.Adaptive = true;
            size.CustomWidth = BannerSize::FullWidth;
            break;
        default:
            // The old banner is already gone.
            return;
    }
    // Shown by the SDK once loaded, always at the top.
    LevelPlayService().LoadBanner(size, Sdks::LevelPlay::BannerPosition::Top);
}

// Destroys the banner rather than hiding it, so it comes back only through a new LoadBanner. That
// is why RemoveAds can use it where the other networks get DestroyBanner.
void LevelPlayAdsManager::HideBanner() {
    LevelPlayService().DestroyBanner();
}

// Real time, so it hands over while the game's time stands still too.
Engine::Routine LevelPlayAdsManager::OnBannerFailed() {
    co_await Engine::WaitRealSeconds{BannerFallbackSeconds};
    HideBanner();
    Engine::Ref<MaxAdsManager> max = MaxAdsManager::Instance();
    // The unit id is tested only after GetIds has run; if it is still empty, the fallback ends
    // with no banner.
    max->GetIds();
    if (!max->bannerAdUnitId.empty()) {
        max->ShowBanner();
    }
}

// The rest.

void LevelPlayAdsManager::AppOpenState(bool status) {
    // This is the flag the facade clears before a full-screen request and its preload pass sets
    // again.
    GoogleAdsManager::Instance()->CanShowAppOpen = status;
}

void LevelPlayAdsManager::LoadDebugger() {
    LevelPlayService().LaunchTestSuite();
}

void LevelPlayAdsManager::Logger(const std::string& str) {
    // Only the writing is skipped when ShowDebug is off; callers have built their text by then.
    if (ShowDebug) {
        Engine::LogInfo(str);
    }
}

void LevelPlayAdsManager::Print(const std::string& text) {
    Logger(std::string(LogTag) + text);
}

// Handlers, on the main thread.

void LevelPlayAdsManager::ImpressionSuccessEvent(ImpressionData /*impressionData*/) {}

void LevelPlayAdsManager::BannerOnAdLoadedEvent(AdInfo /*adInfo*/) {
    Print("I got BannerAdLoadedEvent");
    // The other networks' banners go only now that this one has loaded, so a failed load does not
    // take them off the screen.
    GoogleAdsManager::Instance()->HideBanner();
    MaxAdsManager::Instance()->HideBanner();
    LogAdsEvent("ad_impression_IS_Banner");
}

void LevelPlayAdsManager::BannerOnAdLoadFailedEvent(Error error) {
    Print(FailureText("I got BannerAdLoadFailedEvent", "code: ", error));
    // The handler returns at once; the delay and the handover to MAX run in the routine.
    StartRoutine(OnBannerFailed());
}

void LevelPlayAdsManager::BannerOnAdClickedEvent(AdInfo /*adInfo*/) {
    Print("I got BannerAdClickedEvent");
}

void LevelPlayAdsManager::BannerOnAdScreenPresentedEvent(AdInfo /*adInfo*/) {
    Print("I got BannerAdScreenPresentedEvent");
}

void LevelPlayAdsManager::BannerOnAdScreenDismissedEvent(AdInfo /*adInfo*/) {
    Print("I got BannerAdScreenDismissedEvent");
}

void LevelPlayAdsManager::BannerOnAdLeftApplicationEvent(AdInfo /*adInfo*/) {
    Print("I got BannerAdLeftApplicationEvent");
}

void LevelPlayAdsManager::InterstitialOnAdReadyEvent(AdInfo /*adInfo*/) {
    Print("I got InterstitialAdReadyEvent");
}

// Nothing is retried here. The next preload pass asks again, because isInterstitialLoaded is still
// false.
void LevelPlayAdsManager::InterstitialOnAdLoadFailed(Error error) {
    Print(FailureText("I got InterstitialAdLoadFailedEvent", "code: ", error));
}

// The opened event is the one that reports the show.
void LevelPlayAdsManager::InterstitialOnAdOpenedEvent(AdInfo /*adInfo*/) {
    Print("I got InterstitialAdShowSucceededEvent");
    LogAdsEvent("IS_Inter_Shown");
}

void LevelPlayAdsManager::InterstitialOnAdClickedEvent(AdInfo /*adInfo*/) {
    Print("I got InterstitialAdClickedEvent");
}

void LevelPlayAdsManager::InterstitialOnAdShowSucceededEvent(AdInfo /*adInfo*/) {}

void LevelPlayAdsManager::InterstitialOnAdShowFailedEvent(Error error, AdInfo /*adInfo*/) {
    _adsUp.Ended(FullScreenAdsUp::Kind::Interstitial);
    Print(FailureText("I got InterstitialAdShowFailedEvent", "code :  ", error));
    // Besides reloading, the pass sets CanShowAppOpen back to true, which the facade had cleared
    // before the show. Without this call a failed show would leave app-open ads blocked until some
    // other pass ran.
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("IS_Inter_Error");
}

void LevelPlayAdsManager::InterstitialOnAdClosedEvent(AdInfo /*adInfo*/) {
    // Has to be cleared by the time the new pass makes its check, one real second after LoadAd: a
    // pass that finds a full-screen ad up ends without loading.
    _adsUp.Ended(FullScreenAdsUp::Kind::Interstitial);
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("IS_Inter_End");
}

void LevelPlayAdsManager::RewardedVideoOnAdReadyEvent(AdInfo /*adInfo*/) {}

// No reaction is needed: the facade's walk finds isRewardedLoaded false and tries the next letter.
void LevelPlayAdsManager::RewardedVideoOnAdLoadFailedEvent(Error /*error*/) {}

void LevelPlayAdsManager::RewardedVideoOnAdOpenedEvent(AdInfo /*adInfo*/) {
    LogAdsEvent("IS_Rewarded_Shown");
}

// The close says nothing about the reward, so the callback is not called here. It is also kept,
// since LevelPlay may deliver the reward event after the close.
void LevelPlayAdsManager::RewardedVideoOnAdClosedEvent(AdInfo /*adInfo*/) {
    _adsUp.Ended(FullScreenAdsUp::Kind::Rewarded);
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("IS_Rewarded_End");
}

void LevelPlayAdsManager::RewardedVideoOnAdShowFailedEvent(Error /*error*/, AdInfo /*adInfo*/) {
    _adsUp.Ended(FullScreenAdsUp::Kind::Rewarded);
    AdsManager::Instance()->LoadAd();
    if (rewardCallback) {
        // False means no reward was earned; the wrapper the facade passes then leaves the game's
        // action alone.
        rewardCallback(false);
    }
    LogAdsEvent("IS_Rewarded_Error");
}

void LevelPlayAdsManager::RewardedVideoOnAdRewardedEvent(Placement /*placement*/,
                                                         AdInfo /*adInfo*/) {
    // The sole place that reports an earned reward. Tested first because calling an empty
    // std::function throws.
    if (rewardCallback) {
        rewardCallback(true);
    }
}

void LevelPlayAdsManager::RewardedVideoOnAdClickedEvent(Placement /*placement*/,
                                                        AdInfo /*adInfo*/) {}

}  // namespace OrbAds
