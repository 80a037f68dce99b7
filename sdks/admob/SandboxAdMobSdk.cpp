/*
 * Imitates an ad network inside the engine: loads and shows are decided at the call, and the
 * answers are queued with a delay to the network's thread. Initialize has to be called first,
 * since a load asked for earlier is refused. A full-screen ad goes from Load to Show, which spends
 * it, puts it on the stage and queues its events; a banner circles between LoadView and
 * ScheduleRefresh, with a generation number to retire older rounds. Queued jobs look at the ad's
 * or view's destroyed flag when they run, because the app may call Destroy while they wait.
 */
#include "sdks/admob/SandboxAdMobSdk.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/MainThreadQueue.h"
#include "engine/device/Device.h"
#include "engine/runtime/Runtime.h"
#include "sdks/Sdks.h"
#include "sdks/sandbox/SandboxProfile.h"

namespace Sdks {

AdMob::AdMobSdk& AdMobAds(Engine::Runtime& runtime) {
    return AttachedOrSandbox<AdMob::AdMobSdk, AdMob::SandboxAdMobSdk>(runtime);
}

}  // namespace Sdks

namespace Sdks::AdMob {

namespace {

// Density-independent pixels per inch: the SDK's sizes are in pixels at this density.
constexpr float BaselineDpi = 160;
// Banner views at least this high are medium rectangles.
constexpr int MrecHeight = 250;
// An anchored adaptive banner is never lower or higher than these, nor higher than this share
// of the screen.
constexpr int AdaptiveMinHeight = 50;
constexpr int AdaptiveMaxHeight = 90;
// A width of 400 gives a height of 60; a width of 320 gives 48, which is then raised to the
// minimum of 50.
constexpr double AdaptiveHeightPerWidth = 0.15;
constexpr double AdaptiveMaxScreenShare = 0.15;

// Sets just the three errors; the other entries keep the values a new AdPolicy has.
AdPolicy Defaults() {
    AdPolicy policy;
    policy.NoFill = {AdErrorCode::NoFill, "No fill: the request worked but no ad was available."};
    policy.NetworkError = {AdErrorCode::NetworkError,
                           "Network error: no ad can be requested while the device is offline."};
    policy.ShowError = {AdErrorCode::ShowFailed, "The ad failed to show full screen content."};
    return policy;
}

// Decides whether a show gets a reward handler and a reward line on the stage.
bool IsRewarding(AdKind kind) {
    return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial;
}

// In millionths of the currency unit, so 9000 is 0.009. The switch has no default label, which
// lets a compiler warn when a new kind is left out; the return after it covers values outside the
// enum.
int64_t DefaultPaidMicros(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return 9000;
        case AdKind::Rewarded:
            return 15000;
        case AdKind::RewardedInterstitial:
            return 12000;
        case AdKind::AppOpen:
            return 6000;
        case AdKind::Banner:
            return 400;
        case AdKind::Mrec:
            return 900;
    }
    return 0;
}

ViewPosition StagePosition(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return ViewPosition::Top;
        case AdPosition::Bottom:
            return ViewPosition::Bottom;
        case AdPosition::TopLeft:
            return ViewPosition::TopLeft;
        case AdPosition::TopRight:
            return ViewPosition::TopRight;
        case AdPosition::BottomLeft:
            return ViewPosition::BottomLeft;
        case AdPosition::BottomRight:
            return ViewPosition::BottomRight;
        case AdPosition::Center:
            return ViewPosition::Center;
    }
    return ViewPosition::Top;
}

// An ordered object keeps the order of insertion, so the code comes before the message in the
// trace.
nlohmann::ordered_json ErrorFields(const AdError& error) {
    return {{"code", error.Code}, {"message", error.Message}};
}

// Streaming the amount drops needless zeros: the default grant reads "Reward: 10 coins".
std::string RewardLine(const Reward& reward) {
    std::ostringstream line;
    line << "Reward: " << reward.Amount << " " << reward.Type;
    return line.str();
}

// The screen in the SDK's units; a dpi reported as 0 counts as the baseline density.
float ToSdkUnits(int pixels, float dpi) {
    // 1080 pixels at 480 dpi are 1080 * 160 / 480 = 360 units. The test also keeps the division
    // away from zero.
    return static_cast<float>(pixels) * BaselineDpi / (dpi > 0 ? dpi : BaselineDpi);
}

}  // namespace

SandboxAdMobSdk::SandboxAdMobSdk(Engine::Runtime& runtime)
    : SandboxAdNetwork(runtime, NetworkName, Defaults()) {
    // Held weakly on purpose: a strong copy in the listener would keep the token alive after the
    // network and make the expiry test pointless.
    std::weak_ptr<const bool> life = _life;
    _pauseListener = runtime.AddPauseListener([this, life](bool paused) {
        if (!life.expired()) {
            OnPause(paused);
        }
    });
}

SandboxAdMobSdk::~SandboxAdMobSdk() {
    // The listener captures this, so it is taken off before the members are destroyed.
    GetRuntime().RemovePauseListener(_pauseListener);
}

// Keeps the choice for PausesAppWhileFullScreenOnIos to return; Show does not consult it.
void SandboxAdMobSdk::SetPauseAppWhileFullScreenOnIos(bool pause) {
    TraceAd(std::nullopt, "SetPauseAppWhileFullScreenOnIos", {}, {{"pause", pause}});
    _pauseWhileFullScreen = pause;
}

// Replaces the whole configuration rather than merging it, so a field left at its default
// overwrites an earlier setting. A child-directed tag that is neither true nor false is traced as
// "unspecified".
void SandboxAdMobSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    const char* tag = "unspecified";
    if (configuration.TagForChildDirectedTreatment == ChildDirectedTreatment::True) {
        tag = "true";
    } else if (configuration.TagForChildDirectedTreatment == ChildDirectedTreatment::False) {
        tag = "false";
    }
    TraceAd(std::nullopt, "SetRequestConfiguration", {},
            {{"testDeviceIds", configuration.TestDeviceIds}, {"childDirected", tag}});
    _configuration = configuration;
}

RequestConfiguration SandboxAdMobSdk::GetRequestConfiguration() const {
    return _configuration;
}

bool SandboxAdMobSdk::IsInitialized() const {
    std::lock_guard lock(_mutex);
    return _initialized;
}

// With a latency of 0.3 and a start at 2.0, the end is at 2.3: a call at 2.1 gets 0.2 and a call
// at 5.0 gets 0. Unscaled time keeps the wait independent of the game's time scale. Before
// Initialize the result is 0 as well, so callers test LoadProblem first.
double SandboxAdMobSdk::UntilInitialized() const {
    const double now = GetRuntime().GetTime().UnscaledTimeSinceStart();
    return std::max(0.0, _initDoneAt - now);
}

void SandboxAdMobSdk::Initialize(InitializationCompletion onComplete) {
    TraceAd(std::nullopt, "Initialize");
    // A second call is answered when the first one's work is done.
    if (!_initStarted) {
        // Set at the start and not on completion, so that loads asked for during the
        // initialisation are accepted and merely wait for it.
        _initStarted = true;
        const double latency = ProfileValue<double>(
            SandboxProfile::For(GetRuntime()).Section(Name()), "initLatency", DefaultInitLatency);
        // Fixed by the first call alone; a later call neither reads the latency again nor moves
        // the end. A negative latency counts as 0.
        _initDoneAt = GetRuntime().GetTime().UnscaledTimeSinceStart() + std::max(0.0, latency);
    }
    // Each call queues its own completion for the time still left, so a call 0.1 s after the first
    // waits 0.2 s of the default 0.3.
    OnNetworkThread(UntilInitialized(), [this, onComplete = std::move(onComplete)] {
        {
            // The flag is set before the callback runs, so the callback already sees IsInitialized
            // return true. The lock ends with this block; holding it through the callback would
            // deadlock there, as the mutex is not recursive.
            std::lock_guard lock(_mutex);
            _initialized = true;
        }
        TraceAd(std::nullopt, "OnInitializationComplete");
        InitializationStatus status;
        status.Adapters[Name()] = AdapterState::Ready;
        if (onComplete) {
            onComplete(status);
        }
    });
}

// A missing Initialize is reported ahead of an empty unit id. Having no error here means the
// request may go on, not that it will be filled.
std::optional<AdError> SandboxAdMobSdk::LoadProblem(const std::string& unit) const {
    if (!_initStarted) {
        return AdError{AdErrorCode::Internal,
                       "Internal error: the SDK is not initialised; call Initialize before "
                       "loading ads."};
    }
    if (unit.empty()) {
        return AdError{AdErrorCode::InvalidRequest, "Invalid request: the ad unit id is empty."};
    }
    return std::nullopt;
}

// Looked up by kind only, so an entry under a unit does not change the value. An interstitial
// without a profile section reports 9000; one whose section sets "paidMicros" to 5000 reports
// 5000.
AdValue SandboxAdMobSdk::PaidValue(AdKind kind) const {
    const nlohmann::json& section = SandboxProfile::For(GetRuntime()).Section(Name());
    const auto found = section.find(AdKindName(kind));
    const int64_t micros = found == section.end() ? DefaultPaidMicros(kind)
                                                  : ProfileValue<int64_t>(*found, "paidMicros",
                                                                          DefaultPaidMicros(kind));
    return {PaidCurrency, micros};
}

// Collected when the ad is loaded and kept in it, so a profile change between load and show leaves
// the ad's value and reward as they were. The grant is filled in for every kind, but Show uses it
// only for rewarding ones.
SandboxFullScreenAd::Terms SandboxAdMobSdk::FullScreenTerms(AdKind kind,
                                                            const std::string& unit) const {
    SandboxFullScreenAd::Terms terms;
    terms.Kind = kind;
    terms.Unit = unit;
    terms.Paid = PaidValue(kind);
    terms.Grant = {"coins", 10};
    const nlohmann::json& section = SandboxProfile::For(GetRuntime()).Section(Name());
    if (const auto found = section.find(AdKindName(kind)); found != section.end()) {
        terms.Grant.Type = ProfileValue<std::string>(*found, "rewardType", terms.Grant.Type);
        terms.Grant.Amount = ProfileValue<double>(*found, "rewardAmount", terms.Grant.Amount);
    }
    return terms;
}

// Ad is the interface the app receives and Made the sandbox class built for it. The outcome is
// settled during the call and only its report is delayed; it is an ad, an error or neither, and
// the last reaches the callback as a null ad with no error.
template <class Ad, class Made>
void SandboxAdMobSdk::Load(AdKind kind, const char* call, const std::string& unit,
                           LoadCompletion<Ad> onLoaded) {
    TraceAd(kind, call, unit);
    std::shared_ptr<Ad> ad;
    std::optional<AdError> error = LoadProblem(unit);
    // A refused load has no latency to wait out, so its delay stays 0, yet its answer takes the
    // same way through the network's thread.
    double delay = 0;
    if (!error) {
        const LoadDecision decision = DecideLoad(kind, unit);
        // The latency counts from the end of the initialisation: with 0.2 s of that left and a
        // latency of 0.5, the answer comes after 0.7 s.
        delay = UntilInitialized() + decision.Latency;
        if (decision.Filled()) {
            ad = std::make_shared<Made>(*this, _life, FullScreenTerms(kind, unit));
        } else if (decision.Outcome.What == LoadOutcome::Result::Error) {
            error = AdError{decision.Outcome.Error.Code, decision.Outcome.Error.Message};
        }
    }
    OnNetworkThread(delay, [this, kind, unit, ad, error, onLoaded = std::move(onLoaded)] {
        if (ad) {
            TraceAd(kind, "OnAdLoaded", unit);
        } else if (error) {
            TraceAd(kind, "OnAdFailedToLoad", unit, ErrorFields(*error));
        } else {
            TraceAd(kind, "OnAdLoadedNothing", unit);
        }
        if (onLoaded) {
            onLoaded(ad, error);
        }
    });
}

void SandboxAdMobSdk::LoadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                         LoadCompletion<InterstitialAd> onLoaded) {
    // The request is left unnamed here and in the loads below, since only the kind and the unit
    // are passed on. Plain ads are made for the kinds whose Show takes no reward handler,
    // rewarding ads for the other two.
    Load<InterstitialAd, SandboxPlainAd<InterstitialAd>>(AdKind::Interstitial, "LoadInterstitialAd",
                                                         adUnitId, std::move(onLoaded));
}

void SandboxAdMobSdk::LoadRewardedAd(const std::string& adUnitId, const AdRequest&,
                                     LoadCompletion<RewardedAd> onLoaded) {
    Load<RewardedAd, SandboxRewardingAd<RewardedAd>>(AdKind::Rewarded, "LoadRewardedAd", adUnitId,
                                                     std::move(onLoaded));
}

void SandboxAdMobSdk::LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                                 LoadCompletion<RewardedInterstitialAd> onLoaded) {
    Load<RewardedInterstitialAd, SandboxRewardingAd<RewardedInterstitialAd>>(
        AdKind::RewardedInterstitial, "LoadRewardedInterstitialAd", adUnitId, std::move(onLoaded));
}

void SandboxAdMobSdk::LoadAppOpenAd(const std::string& adUnitId, const AdRequest&,
                                    LoadCompletion<AppOpenAd> onLoaded) {
    Load<AppOpenAd, SandboxPlainAd<AppOpenAd>>(AdKind::AppOpen, "LoadAppOpenAd", adUnitId,
                                               std::move(onLoaded));
}

// The order of the tests matters. A destroyed ad returns without an event; an ad spent earlier
// fails as reused; only then is the policy asked.
void SandboxAdMobSdk::Show(const std::shared_ptr<SandboxFullScreenAd>& ad,
                           RewardHandler onUserEarnedReward) {
    const SandboxFullScreenAd::Terms& terms = ad->GetTerms();
    TraceAd(terms.Kind, "Show", terms.Unit);
    if (ad->Destroyed()) {
        return;
    }
    if (!ad->Spend()) {
        FailShow(ad, {AdErrorCode::AdReused, "The ad was shown already; load a new one."});
        return;
    }
    // The ad is spent by now, so after a failure decided here a second Show reports a reused ad
    // instead of trying again.
    if (std::optional<SandboxError> error = DecideShow(terms.Kind, terms.Unit)) {
        FailShow(ad, {error->Code, error->Message});
        return;
    }

    // The platform keeps an ad that is on screen alive until it closes, whoever else lets it go.
    const std::shared_ptr<SandboxFullScreenAd> shown = ad;
    const std::weak_ptr<const bool> life = _life;
    // The stage ends the ad on the main thread; the SDK tells of it from its own.
    SandboxAdStage::FullScreenHandlers handlers;
    if (IsRewarding(terms.Kind)) {
        // The life token is tested before this is touched, because the stage may call the handler
        // after the network has gone. The handler holds the ad strongly, which keeps its terms and
        // events valid.
        handlers.OnReward = [this, life, shown, reward = std::move(onUserEarnedReward)] {
            if (life.expired()) {
                return;
            }
            OnNetworkThread(0, [this, shown, reward] {
                // Tested when the job runs and not when it is queued, so a Destroy in between
                // still silences the reward.
                if (shown->Destroyed()) {
                    return;
                }
                const Reward& grant = shown->GetTerms().Grant;
                TraceAd(shown->GetTerms().Kind, "OnUserEarnedReward", shown->GetTerms().Unit,
                        {{"type", grant.Type}, {"amount", grant.Amount}});
                if (reward) {
                    reward(grant);
                }
            });
        };
    }
    // Set for every kind, unlike the reward handler.
    handlers.OnClosed = [this, life, shown] {
        if (life.expired()) {
            return;
        }
        OnNetworkThread(0, [this, shown] {
            if (shown->Destroyed()) {
                return;
            }
            TraceAd(shown->GetTerms().Kind, "OnAdFullScreenContentClosed", shown->GetTerms().Unit);
            shown->Events().OnAdFullScreenContentClosed.Raise();
        });
    };
    Present(terms.Kind, terms.Unit, std::move(handlers),
            IsRewarding(terms.Kind) ? RewardLine(terms.Grant) : std::string());

    // One job raises all three events, which fixes their order: opened, impression, paid. Separate
    // jobs would leave that to the queue.
    OnNetworkThread(0, [this, shown] {
        if (shown->Destroyed()) {
            return;
        }
        const SandboxFullScreenAd::Terms& up = shown->GetTerms();
        FullScreenAd& events = shown->Events();
        TraceAd(up.Kind, "OnAdFullScreenContentOpened", up.Unit);
        events.OnAdFullScreenContentOpened.Raise();
        TraceAd(up.Kind, "OnAdImpressionRecorded", up.Unit);
        events.OnAdImpressionRecorded.Raise();
        TraceAd(up.Kind, "OnAdPaid", up.Unit,
                {{"currency", up.Paid.CurrencyCode}, {"value", up.Paid.Value}});
        events.OnAdPaid.Raise(up.Paid);
    });
}

// The failure of a show comes even when the app let the ad go meanwhile.
void SandboxAdMobSdk::FailShow(const std::shared_ptr<SandboxFullScreenAd>& ad, AdError error) {
    OnNetworkThread(ShowFailureDelay, [this, ad, error = std::move(error)] {
        // Dropping the last pointer does not stop the report, as the job holds the ad; calling
        // Destroy does.
        if (ad->Destroyed()) {
            return;
        }
        TraceAd(ad->GetTerms().Kind, "OnAdFullScreenContentFailed", ad->GetTerms().Unit,
                ErrorFields(error));
        ad->Events().OnAdFullScreenContentFailed.Raise(error);
    });
}

std::shared_ptr<BannerView> SandboxAdMobSdk::CreateBannerView(const std::string& adUnitId,
                                                              AdSize size, AdPosition position) {
    const Engine::Device& device = GetRuntime().GetDevice();
    SandboxBannerView::Terms terms;
    terms.Unit = adUnitId;
    terms.Width = size.Width;
    terms.Height = size.Height;
    // The full width is resolved before the adaptive height, which is computed from it.
    if (size.Width == AdSize::FullWidth) {
        terms.Width = static_cast<int>(std::lround(ToSdkUnits(device.ScreenWidth(), device.Dpi())));
    }
    if (size.Adaptive) {
        const double screenHeight = ToSdkUnits(device.ScreenHeight(), device.Dpi());
        // A screen 800 units high allows 120, cut to 90; one of 400 allows 60; one of 300 allows
        // 45, raised to 50. The outer max keeps the upper bound from falling under the lower one,
        // which std::clamp requires.
        const int highest = std::max(
            AdaptiveMinHeight,
            std::min(AdaptiveMaxHeight,
                     static_cast<int>(std::lround(screenHeight * AdaptiveMaxScreenShare))));
        // Replaces the height that came with the size: a width of 360 gives 54, within the bounds
        // of 50 and 90.
        terms.Height =
            std::clamp(static_cast<int>(std::lround(terms.Width * AdaptiveHeightPerWidth)),
                       AdaptiveMinHeight, highest);
    }
    // Chosen from the final height, so an adaptive banner, at most 90 high, is never an Mrec.
    terms.Kind = terms.Height >= MrecHeight ? AdKind::Mrec : AdKind::Banner;
    terms.Position = StagePosition(position);
    TraceAd(terms.Kind, "CreateBannerView", terms.Unit,
            {{"width", terms.Width},
             {"height", terms.Height},
             {"position", ViewPositionName(terms.Position)}});

    SandboxAdStage::ViewState state;
    state.Network = Name();
    state.Kind = terms.Kind;
    state.Unit = terms.Unit;
    state.Width = terms.Width;
    state.Height = terms.Height;
    state.Position = terms.Position;
    // The stage's view is made first because its id is handed to the banner's constructor; the id
    // ties the two together until DestroyView.
    const SandboxAdStage::ViewId stageView = Stage().CreateView(std::move(state));
    return std::make_shared<SandboxBannerView>(*this, _life, std::move(terms), stageView);
}

// Serves both the app's LoadAd and the automatic refresh. It queues two jobs with the same delay,
// one on the main thread for the stage and the refresh timer, one on the network's thread for the
// events.
void SandboxAdMobSdk::LoadView(const std::shared_ptr<SandboxBannerView>& view, bool refresh) {
    const SandboxBannerView::Terms& terms = view->GetTerms();
    TraceAd(terms.Kind, refresh ? "Refresh" : "LoadAd", terms.Unit);
    if (view->Destroyed()) {
        return;
    }
    // The new number retires a refresh timer left by an earlier load, and a refresh still owed is
    // dropped because this load takes its place.
    const uint64_t generation = view->NextGeneration();
    view->_refreshDue = false;
    std::optional<AdError> error = LoadProblem(terms.Unit);
    // A request the network answered keeps the view refreshing, whatever it answered.
    const bool refreshes = !error;
    bool filled = false;
    double delay = 0;
    if (!error) {
        const LoadDecision decision = DecideLoad(terms.Kind, terms.Unit);
        delay = UntilInitialized() + decision.Latency;
        filled = decision.Filled();
        if (decision.Outcome.What == LoadOutcome::Result::Error) {
            error = AdError{decision.Outcome.Error.Code, decision.Outcome.Error.Message};
        }
    }
    // The jobs hold the view weakly, so a pending load or refresh does not keep alive a view the
    // app has let go.
    const std::weak_ptr<SandboxBannerView> weak = view;
    // Set when a refresh answers while the view is hidden: it reports nothing and is asked
    // again once the view shows.
    auto withheld = std::make_shared<std::atomic<bool>>(false);
    // The stage belongs to the main thread: the ad goes up there, and the answer follows from
    // the network's thread in the same frame.
    OnMainThread(delay, [this, weak, generation, filled, refreshes, refresh, withheld] {
        auto live = weak.lock();
        if (!live || live->Destroyed()) {
            return;
        }
        // Only a refresh is held back. A load the app asked for itself goes up in a hidden view
        // and reports, just without impression and paid events. Returning here also skips the next
        // timer, so the cycle rests until ShowView.
        if (refresh && !live->Visible()) {
            withheld->store(true);
            live->_refreshDue = true;
            return;
        }
        // Loaded is only ever set here, never cleared, so a refresh that brings no ad leaves the
        // stage's view as it was.
        if (filled) {
            Stage().UpdateView(live->StageView(),
                               [](SandboxAdStage::ViewState& state) { state.Loaded = true; });
        }
        if (refreshes) {
            ScheduleRefresh(live, generation);
        }
    });
    // Read during the call, so the job on the network's thread carries a finished value and need
    // not consult the profile.
    const AdValue paid = PaidValue(terms.Kind);
    OnNetworkThread(delay, [this, weak, filled, error, paid, withheld] {
        auto live = weak.lock();
        if (!live || live->Destroyed() || withheld->load()) {
            return;
        }
        const SandboxBannerView::Terms& loaded = live->GetTerms();
        if (error) {
            TraceAd(loaded.Kind, "OnBannerAdLoadFailed", loaded.Unit, ErrorFields(*error));
            live->OnBannerAdLoadFailed.Raise(*error);
            return;
        }
        // Neither an ad nor an error: the view raises no event, though the refresh cycle goes on.
        if (!filled) {
            return;
        }
        TraceAd(loaded.Kind, "OnBannerAdLoaded", loaded.Unit);
        live->OnBannerAdLoaded.Raise();
        // An ad that nobody sees makes no impression.
        if (live->Visible()) {
            TraceAd(loaded.Kind, "OnAdImpressionRecorded", loaded.Unit);
            live->OnAdImpressionRecorded.Raise();
            TraceAd(loaded.Kind, "OnAdPaid", loaded.Unit,
                    {{"currency", paid.CurrencyCode}, {"value", paid.Value}});
            live->OnAdPaid.Raise(paid);
        }
    });
}

// Arms one timer for one round; the load it starts arms the next. A refresh of 0 or less ends the
// cycle. The generation is compared now and again when the timer fires: if LoadAd raises it from 1
// to 2 meanwhile, the timer of 1 does nothing and only that of 2 goes on.
void SandboxAdMobSdk::ScheduleRefresh(const std::shared_ptr<SandboxBannerView>& view,
                                      uint64_t generation) {
    const double refresh = Policy(view->GetTerms().Kind, view->GetTerms().Unit).Refresh;
    if (refresh <= 0 || view->Generation() != generation) {
        return;
    }
    const std::weak_ptr<SandboxBannerView> weak = view;
    OnMainThread(refresh, [this, weak, generation] {
        auto live = weak.lock();
        // A newer load of the view keeps its own refresh going.
        if (!live || live->Destroyed() || live->Generation() != generation) {
            return;
        }
        if (live->Visible()) {
            LoadView(live, true);
        } else {
            // No new timer is armed for a hidden view; the mark makes ShowView start the overdue
            // refresh.
            live->_refreshDue = true;
        }
    });
}

void SandboxAdMobSdk::ShowView(SandboxBannerView& view, bool visible) {
    TraceAd(view.GetTerms().Kind, visible ? "Show" : "Hide", view.GetTerms().Unit);
    if (view.Destroyed()) {
        return;
    }
    // Visibility is recorded before the overdue refresh is started, since that refresh would be
    // withheld again if its job found the view hidden.
    view.SetVisible(visible);
    Stage().UpdateView(view.StageView(),
                       [visible](SandboxAdStage::ViewState& state) { state.Visible = visible; });
    // LoadView clears the mark, so showing the view twice in a row does not start two refreshes.
    if (visible && view._refreshDue) {
        LoadView(view.shared_from_this(), true);
    }
}

// A repeated call is traced but goes no further, so the stage's view is removed once. The mark
// also stops waiting jobs, which test it before they use the view's id on the stage.
void SandboxAdMobSdk::DestroyView(SandboxBannerView& view) {
    TraceAd(view.GetTerms().Kind, "Destroy", view.GetTerms().Unit);
    if (view.Destroyed()) {
        return;
    }
    view.MarkDestroyed();
    Stage().DestroyView(view.StageView());
}

// Gives callbacks that arrive on the network's thread a way to run work on the main thread.
void SandboxAdMobSdk::ExecuteInUpdate(std::function<void()> work) {
    GetRuntime().MainThread().Post(std::move(work));
}

// The app-state notifier answers from the network's thread, as the real one does.
void SandboxAdMobSdk::OnPause(bool paused) {
    // Worked out before queuing and captured by value, so the job reports the change that caused
    // it even if another pause or resume follows.
    const AppState state = paused ? AppState::Background : AppState::Foreground;
    OnNetworkThread(0, [this, state] {
        TraceAd(std::nullopt, "OnAppStateChanged", {},
                {{"state", std::string(AppStateName(state))}});
        AppStateChanged.Raise(state);
    });
}

}  // namespace Sdks::AdMob
