/*
 * Plays the MAX SDK on the sandbox ad stage: DecideLoad and DecideShow pick each outcome, and
 * delayed tasks deliver it as events on the network thread. A full-screen ad goes from Loading to
 * Ready in _ads, is spent by Show and stays in _showing until the stage closes it. Banner and MREC
 * views live in _views, and main-thread tasks find them again by serial after each delay. Loads of
 * both sorts pass through WhenInitialized, which runs, holds or fails them. _mutex guards _ads and
 * _initialized, which both threads use; network tasks for views carry copies instead of reading
 * _views.
 */
#include "sdks/max/SandboxMaxSdk.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Runtime.h"
#include "sdks/Sdks.h"
#include "sdks/sandbox/SandboxProfile.h"

namespace Sdks {

namespace {

// In seconds, for a profile without "initLatency".
constexpr double DefaultInitLatency = 0.3;
// A show that cannot go ahead says so after this long, as the real SDK does.
constexpr double ShowFailureDelay = 0.1;
constexpr const char* DefaultRewardLabel = "coins";
constexpr int DefaultRewardAmount = 10;

// Sets only the three errors; the rest of the policy keeps the defaults of AdPolicy.
AdPolicy MaxDefaults() {
    AdPolicy policy;
    policy.NoFill = {Max::ErrorCode::NoFill, "No fill."};
    policy.NetworkError = {Max::ErrorCode::NetworkError, "No internet connection."};
    policy.ShowError = {Max::ErrorCode::DisplayFailed, "The ad failed to display."};
    return policy;
}

const char* FormatOf(AdKind kind) {
    switch (kind) {
        case AdKind::AppOpen:
            return "APPOPEN";
        case AdKind::Interstitial:
            return "INTER";
        case AdKind::Rewarded:
            return "REWARDED";
        case AdKind::Banner:
            return "BANNER";
        case AdKind::Mrec:
            return "MREC";
        // This kind has no format string here, so it ends at "UNKNOWN", as a value outside the
        // enum does.
        case AdKind::RewardedInterstitial:
            break;
    }
    return "UNKNOWN";
}

// What one impression of the format earns, in US dollars.
double RevenueOf(AdKind kind) {
    switch (kind) {
        case AdKind::AppOpen:
            return 0.004;
        case AdKind::Interstitial:
            return 0.006;
        case AdKind::Rewarded:
            return 0.012;
        case AdKind::Mrec:
            return 0.001;
        // Banner comes here too: at 0.0005, two thousand impressions make one dollar.
        default:
            return 0.0005;
    }
}

ViewPosition StagePosition(Max::AdViewPosition position) {
    switch (position) {
        case Max::AdViewPosition::TopLeft:
            return ViewPosition::TopLeft;
        case Max::AdViewPosition::TopCenter:
            return ViewPosition::Top;
        case Max::AdViewPosition::TopRight:
            return ViewPosition::TopRight;
        case Max::AdViewPosition::Centered:
            return ViewPosition::Center;
        case Max::AdViewPosition::CenterLeft:
            return ViewPosition::CenterLeft;
        case Max::AdViewPosition::BottomLeft:
            return ViewPosition::BottomLeft;
        case Max::AdViewPosition::BottomCenter:
            return ViewPosition::Bottom;
        case Max::AdViewPosition::BottomRight:
            return ViewPosition::BottomRight;
    }
    // Reached only by a value outside the enum, since the switch returns for each named position.
    return ViewPosition::Top;
}

nlohmann::ordered_json ErrorFields(const Max::ErrorInfo& error) {
    return {{"code", error.Code}, {"message", error.Message}};
}

// Extra trace fields for a call that starts nothing new, so the trace still shows that it was made
// and why it had no effect.
nlohmann::ordered_json Ignored(const char* why) {
    return {{"ignored", why}};
}

}  // namespace

Max::MaxSdk& MaxAds(Engine::Runtime& runtime) {
    return AttachedOrSandbox<Max::MaxSdk, SandboxMaxSdk>(runtime);
}

SandboxMaxSdk::SandboxMaxSdk(Engine::Runtime& runtime)
    : SandboxAdNetwork(runtime, NetworkName, MaxDefaults()) {}

SandboxMaxSdk::~SandboxMaxSdk() {
    // Goes first: the stage and presenter callbacks hold weak pointers to it, so one that runs
    // from here on finds it expired and returns before touching a member.
    _life.reset();
    for (AdView& view : _views) {
        // Load answers still queued for the network thread test this flag and then raise nothing
        // for the view.
        view.Alive->store(false);
        Stage().DestroyView(view.StageView);
    }
    if (_debugger) {
        GetRuntime().GetPresenter().Close(*_debugger);
    }
}

// Read at each InitializeSdk; a negative entry such as -2 counts as 0.
double SandboxMaxSdk::InitLatency() const {
    return std::max(0.0, ProfileValue<double>(SandboxProfile::For(GetRuntime()).Section(Name()),
                                              "initLatency", DefaultInitLatency));
}

// ---- Initialisation ----

void SandboxMaxSdk::SetSdkKey(const std::string& sdkKey) {
    // The key is the app's credential with the network: the trace says only whether one is set.
    TraceAd(std::nullopt, "SetSdkKey", {}, {{"keySet", !sdkKey.empty()}});
    _sdkKey = sdkKey;
}

void SandboxMaxSdk::InitializeSdk() {
    // Taken at the call and carried to the answer, so a key set while the initialisation runs does
    // not change its result.
    const bool hasKey = !_sdkKey.empty();
    TraceAd(std::nullopt, "InitializeSdk", {}, {{"keySet", hasKey}});
    if (!hasKey) {
        GetRuntime().GetLog().Warning(
            "MAX: InitializeSdk without an SDK key; the SDK will not initialise and no ad will "
            "load");
    }
    _initStarted = true;
    // Counts the answers still due, since a second call may come before the first is answered.
    // InitializationAnswered takes one off for each.
    ++_initPending;
    const double latency = InitLatency();
    OnNetworkThread(latency, [this, hasKey] {
        {
            // The flag is set before the event, so a handler already finds the SDK initialised,
            // and the lock is released by then, so the handler may call methods that take it.
            std::lock_guard lock(_mutex);
            // Once true it stays true: a later call without a key answers false but does not undo
            // an earlier success.
            _initialized = _initialized || hasKey;
        }
        const Max::SdkConfiguration configuration{hasKey};
        TraceAd(std::nullopt, "OnSdkInitializedEvent", {},
                {{"successfullyInitialized", configuration.IsSuccessfullyInitialized}});
        OnSdkInitializedEvent.Raise(configuration);
    });
    // Due with the answer and scheduled after it, so it runs right after the answer.
    OnMainThread(latency, [this] { InitializationAnswered(); });
}

bool SandboxMaxSdk::IsInitialized() const {
    std::lock_guard lock(_mutex);
    return _initialized;
}

// Runs request at once when the SDK is ready, keeps both callbacks while an answer is due, and
// otherwise calls fail at once. Readiness is tested first, so a repeated InitializeSdk does not
// hold up loads that could already go out.
void SandboxMaxSdk::WhenInitialized(std::function<void()> request,
                                    std::function<void(Max::ErrorInfo)> fail) {
    if (IsInitialized()) {
        request();
        return;
    }
    if (_initPending > 0) {
        _waitingForInit.push_back({std::move(request), std::move(fail)});
        return;
    }
    if (!_initStarted) {
        fail({Max::ErrorCode::NotInitialized,
              "The SDK is not initialised: call InitializeSdk before loading ads."});
        return;
    }
    // Here every initialisation has been answered and none had a key.
    fail({Max::ErrorCode::NotInitialized,
          "The SDK could not initialise: no SDK key was set before InitializeSdk."});
}

void SandboxMaxSdk::InitializationAnswered() {
    --_initPending;
    std::vector<WaitingLoad> waiting;
    // The list is emptied before the loop because WhenInitialized may append to it again. Say one
    // call without a key is followed by one with a key: at the first answer _initPending drops
    // from 2 to 1, the load goes back on the list, and the second answer sends it.
    waiting.swap(_waitingForInit);
    for (WaitingLoad& load : waiting) {
        WhenInitialized(std::move(load.Request), std::move(load.Fail));
    }
}

// ---- Full-screen ads ----

void SandboxMaxSdk::LoadAppOpenAd(const std::string& adUnitId) {
    // The three formats differ only in the kind and the call name they pass on; Load, IsReady and
    // Show do the work.
    Load(AdKind::AppOpen, adUnitId, "LoadAppOpenAd");
}
bool SandboxMaxSdk::IsAppOpenAdReady(const std::string& adUnitId) const {
    return IsReady(AdKind::AppOpen, adUnitId, "IsAppOpenAdReady");
}
void SandboxMaxSdk::ShowAppOpenAd(const std::string& adUnitId) {
    Show(AdKind::AppOpen, adUnitId, "ShowAppOpenAd");
}
void SandboxMaxSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(AdKind::Interstitial, adUnitId, "LoadInterstitial");
}
bool SandboxMaxSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdKind::Interstitial, adUnitId, "IsInterstitialReady");
}
void SandboxMaxSdk::ShowInterstitial(const std::string& adUnitId) {
    Show(AdKind::Interstitial, adUnitId, "ShowInterstitial");
}
void SandboxMaxSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(AdKind::Rewarded, adUnitId, "LoadRewardedAd");
}
bool SandboxMaxSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(AdKind::Rewarded, adUnitId, "IsRewardedAdReady");
}
void SandboxMaxSdk::ShowRewardedAd(const std::string& adUnitId) {
    Show(AdKind::Rewarded, adUnitId, "ShowRewardedAd");
}

// The entry in _ads is the unit's whole state: no entry means a new load may start. The key
// includes the kind, so the same id under two formats counts as two units.
void SandboxMaxSdk::Load(AdKind kind, const std::string& unit, const char* call) {
    const AdKey key{kind, unit};
    // Stays empty when this call made the entry, which is what lets it go on to request an ad.
    std::optional<AdState> state;
    {
        std::lock_guard lock(_mutex);
        if (auto found = _ads.find(key); found != _ads.end()) {
            state = found->second;
        } else {
            // Marked under the same lock as the lookup, and before any wait for the
            // initialisation, so a second load made during that wait is ignored instead of queued
            // twice.
            _ads[key] = AdState::Loading;
        }
    }
    // One ad per unit: the load under way answers for this one too, and a ready ad is
    // reported again without a new request.
    if (state == AdState::Loading) {
        TraceAd(kind, call, unit, Ignored("a load of this unit is under way"));
        return;
    }
    if (state == AdState::Ready) {
        TraceAd(kind, call, unit, Ignored("an ad of this unit is ready"));
        // Posted, not raised here, so the event comes on the network thread like that of a fresh
        // load.
        OnNetworkThread(0, [this, kind, unit] { RaiseLoaded(kind, unit); });
        return;
    }
    TraceAd(kind, call, unit);
    WhenInitialized([this, kind, unit] { RequestAd(kind, unit); },
                    [this, kind, unit](Max::ErrorInfo error) {
                        {
                            std::lock_guard lock(_mutex);
                            // Without this the unit would stay Loading and every later load would
                            // be ignored, even after a successful initialisation. It happens
                            // before the event, so a handler can load again straight away.
                            _ads.erase({kind, unit});
                        }
                        OnNetworkThread(
                            0, [this, kind, unit, error] { RaiseLoadFailed(kind, unit, error); });
                    });
}

// Decides the outcome when the request goes out and applies it after its latency. Until then the
// unit stays Loading and further loads of it are ignored.
void SandboxMaxSdk::RequestAd(AdKind kind, const std::string& unit) {
    const LoadDecision decision = DecideLoad(kind, unit);
    OnNetworkThread(decision.Latency, [this, kind, unit, decision] {
        {
            // The state changes before the event: a handler of the loaded event finds the ad
            // ready, and one that retries after a failure starts a new request.
            std::lock_guard lock(_mutex);
            if (decision.Filled()) {
                _ads[{kind, unit}] = AdState::Ready;
            } else {
                // A lost answer clears the entry too, so the unit can be loaded again although no
                // event told the app.
                _ads.erase({kind, unit});
            }
        }
        if (decision.Filled()) {
            RaiseLoaded(kind, unit);
        } else if (decision.Outcome.What == LoadOutcome::Result::Error) {
            RaiseLoadFailed(kind, unit,
                            {decision.Outcome.Error.Code, decision.Outcome.Error.Message});
        } else {
            // Lost inside the SDK: neither an ad nor an error comes back.
            TraceAd(kind, "NoAnswer", unit);
        }
    });
}

bool SandboxMaxSdk::IsReady(AdKind kind, const std::string& unit, const char* call) const {
    bool ready = false;
    {
        std::lock_guard lock(_mutex);
        auto found = _ads.find({kind, unit});
        // A unit still loading counts as not ready, the same as one never loaded.
        ready = found != _ads.end() && found->second == AdState::Ready;
    }
    TraceAd(kind, call, unit, {{"ready", ready}});
    return ready;
}

// Tests readiness before asking whether another ad is up, so a unit without an ad fails with
// AdNotReady even while one is showing. Neither of these two refusals spends an ad; only a show
// that gets past both does.
void SandboxMaxSdk::Show(AdKind kind, const std::string& unit, const char* call) {
    TraceAd(kind, call, unit);
    bool ready = false;
    {
        std::lock_guard lock(_mutex);
        auto found = _ads.find({kind, unit});
        ready = found != _ads.end() && found->second == AdState::Ready;
    }
    if (!ready) {
        FailShow(kind, unit, {Max::ErrorCode::AdNotReady, "No ad of this unit is ready."});
        return;
    }
    // Holds the ads of all three formats, so an interstitial also blocks a rewarded ad.
    if (!_showing.empty()) {
        FailShow(kind, unit,
                 {Max::ErrorCode::FullScreenAdAlreadyShowing, "Another ad is already showing."});
        return;
    }
    // Asked only once the show could go ahead, so a refused show never reaches the show policy.
    const std::optional<SandboxError> showError = DecideShow(kind, unit);
    // Shown or failed, the ad is spent.
    {
        std::lock_guard lock(_mutex);
        // Removed before the ad goes up, so the unit's next ad can be loaded while this one is
        // still on screen.
        _ads.erase({kind, unit});
    }
    if (showError) {
        FailShow(kind, unit, {showError->Code, showError->Message});
        return;
    }
    PutOnStage(kind, unit);
}

// Reports after the delay, when Show has long returned; the task therefore owns copies of the unit
// and the error.
void SandboxMaxSdk::FailShow(AdKind kind, const std::string& unit, Max::ErrorInfo error) {
    OnNetworkThread(ShowFailureDelay, [this, kind, unit, error] {
        TraceAd(kind, "OnAdDisplayFailedEvent", unit, ErrorFields(error));
        FullScreenEvents(kind).OnAdDisplayFailedEvent.Raise(unit, error, InfoOf(kind, unit));
    });
}

Max::Reward SandboxMaxSdk::RewardOf() const {
    const nlohmann::json& section = SandboxProfile::For(GetRuntime()).Section(Name());
    // An absent entry comes back as null, which is no object, so both defaults apply. An object
    // with only "rewardAmount" 25 gives 25 coins.
    const nlohmann::json rewarded = section.value(AdKindName(AdKind::Rewarded), nlohmann::json());
    if (!rewarded.is_object()) {
        return {DefaultRewardLabel, DefaultRewardAmount};
    }
    return {ProfileValue<std::string>(rewarded, "rewardLabel", DefaultRewardLabel),
            ProfileValue<int>(rewarded, "rewardAmount", DefaultRewardAmount)};
}

// Puts the ad up and wires the stage's reward and close callbacks to events. Each callback checks
// life first, then hands its event to the network thread.
void SandboxMaxSdk::PutOnStage(AdKind kind, const std::string& unit) {
    std::weak_ptr<const bool> life = _life;
    // The close handler is built before Present returns the id, so both share this slot: it is
    // filled below and read when the ad closes.
    auto showId = std::make_shared<SandboxAdStage::ShowId>(0);
    SandboxAdStage::FullScreenHandlers handlers;
    std::string rewardLine;
    if (kind == AdKind::Rewarded) {
        // Read once per show, so the line on the ad and the reward event name the same label and
        // amount even if the profile changes meanwhile.
        const Max::Reward reward = RewardOf();
        rewardLine = "Reward: " + std::to_string(reward.Amount) + " " + reward.Label;
        handlers.OnReward = [this, life, unit, reward] {
            if (life.expired()) {
                return;
            }
            OnNetworkThread(0, [this, unit, reward] {
                TraceAd(AdKind::Rewarded, "OnAdReceivedRewardEvent", unit,
                        {{"label", reward.Label}, {"amount", reward.Amount}});
                Rewarded.OnAdReceivedRewardEvent.Raise(unit, reward,
                                                       InfoOf(AdKind::Rewarded, unit));
            });
        };
    }
    handlers.OnClosed = [this, life, kind, unit, showId] {
        if (life.expired()) {
            return;
        }
        // Taken out before the hidden event is posted, so a handler of that event can show the
        // next ad without being told that another is showing.
        std::erase(_showing, *showId);
        OnNetworkThread(0, [this, kind, unit] {
            TraceAd(kind, "OnAdHiddenEvent", unit);
            FullScreenEvents(kind).OnAdHiddenEvent.Raise(unit, InfoOf(kind, unit));
        });
    };
    *showId = SandboxAdNetwork::Present(kind, unit, std::move(handlers), std::move(rewardLine));
    // From here until OnClosed removes the id, Show refuses other ads.
    _showing.push_back(*showId);
    // One task raises both events, so displayed comes before revenue; a rewarded ad reports 0.012.
    OnNetworkThread(0, [this, kind, unit] {
        const Max::AdInfo info = InfoOf(kind, unit);
        TraceAd(kind, "OnAdDisplayedEvent", unit);
        FullScreenEvents(kind).OnAdDisplayedEvent.Raise(unit, info);
        TraceAd(kind, "OnAdRevenuePaidEvent", unit, {{"revenue", info.Revenue}});
        FullScreenEvents(kind).OnAdRevenuePaidEvent.Raise(unit, info);
    });
}

// ---- Banner and MREC views ----

void SandboxMaxSdk::CreateBanner(const std::string& adUnitId, Max::AdViewPosition position) {
    CreateView(AdKind::Banner, adUnitId, position, "CreateBanner");
}
void SandboxMaxSdk::ShowBanner(const std::string& adUnitId) {
    ShowView(AdKind::Banner, adUnitId, "ShowBanner");
}
void SandboxMaxSdk::HideBanner(const std::string& adUnitId) {
    // Only visibility changes: the view keeps its loaded ad, and a refresh that falls due while it
    // is hidden waits for the next show.
    ChangeView(AdKind::Banner, adUnitId, "HideBanner",
               [](AdView&, SandboxAdStage::ViewState& state) { state.Visible = false; });
}
void SandboxMaxSdk::DestroyBanner(const std::string& adUnitId) {
    DestroyView(AdKind::Banner, adUnitId, "DestroyBanner");
}
void SandboxMaxSdk::SetBannerWidth(const std::string& adUnitId, float width) {
    // Written as a negation so that NaN is turned away too; width <= 0 would let it through.
    if (!(width > 0)) {
        TraceAd(AdKind::Banner, "SetBannerWidth", adUnitId, Ignored("the width is not positive"));
        return;
    }
    // Rounds to the nearest whole number, halves upwards: 320.5 becomes 321.
    const int pixels = static_cast<int>(std::lround(width));
    ChangeView(AdKind::Banner, adUnitId, "SetBannerWidth",
               [pixels](AdView&, SandboxAdStage::ViewState& state) { state.Width = pixels; },
               {{"width", pixels}});
}
void SandboxMaxSdk::StopBannerAutoRefresh(const std::string& adUnitId) {
    // A refresh timer already running finds the flag cleared and ends, and ShowView then skips a
    // refresh that was due.
    ChangeView(AdKind::Banner, adUnitId, "StopBannerAutoRefresh",
               [](AdView& view, SandboxAdStage::ViewState&) { view.AutoRefresh = false; });
}

void SandboxMaxSdk::CreateMRec(const std::string& adUnitId, Max::AdViewPosition position) {
    CreateView(AdKind::Mrec, adUnitId, position, "CreateMRec");
}
void SandboxMaxSdk::ShowMRec(const std::string& adUnitId) {
    ShowView(AdKind::Mrec, adUnitId, "ShowMRec");
}
void SandboxMaxSdk::HideMRec(const std::string& adUnitId) {
    ChangeView(AdKind::Mrec, adUnitId, "HideMRec",
               [](AdView&, SandboxAdStage::ViewState& state) { state.Visible = false; });
}
void SandboxMaxSdk::DestroyMRec(const std::string& adUnitId) {
    DestroyView(AdKind::Mrec, adUnitId, "DestroyMRec");
}
void SandboxMaxSdk::StopMRecAutoRefresh(const std::string& adUnitId) {
    ChangeView(AdKind::Mrec, adUnitId, "StopMRecAutoRefresh",
               [](AdView& view, SandboxAdStage::ViewState&) { view.AutoRefresh = false; });
}

void SandboxMaxSdk::CreateView(AdKind kind, const std::string& unit, Max::AdViewPosition position,
                               const char* call) {
    const ViewPosition placed = StagePosition(position);
    TraceAd(kind, call, unit, {{"position", ViewPositionName(placed)}});
    // A unit has one view: a new one replaces it.
    RemoveView(kind, unit);

    SandboxAdStage::ViewState state;
    state.Network = Name();
    state.Kind = kind;
    state.Unit = unit;
    state.Width = kind == AdKind::Mrec ? MRecWidth : DefaultBannerWidth;
    state.Height = kind == AdKind::Mrec ? MRecHeight : BannerHeight;
    state.Position = placed;
    // Hidden until ShowBanner or ShowMRec, though the load starts right away.
    state.Visible = false;

    AdView view;
    view.Kind = kind;
    view.Unit = unit;
    view.StageView = Stage().CreateView(state);
    // A fresh number for each view: tasks queued for a replaced view look up its old serial and
    // find nothing, where the unit id would lead them to the new view.
    view.Serial = _nextViewSerial++;
    // Shared with the network tasks, which use it to learn that the view is gone without reading
    // _views.
    view.Alive = std::make_shared<std::atomic<bool>>(true);
    _views.push_back(view);
    // Comes after the push, since LoadView looks the view up by its serial.
    LoadView(view.Serial);
}

void SandboxMaxSdk::LoadView(uint64_t serial) {
    if (!FindView(serial)) {
        return;
    }
    // Both callbacks look the view up again, because it may be destroyed while the load waits for
    // the initialisation.
    WhenInitialized([this, serial] { RequestView(serial, false); },
                    [this, serial](Max::ErrorInfo error) {
                        const AdView* view = FindView(serial);
                        if (!view) {
                            return;
                        }
                        OnNetworkThread(0, [this, kind = view->Kind, unit = view->Unit,
                                            alive = view->Alive, error] {
                            if (alive->load()) {
                                RaiseLoadFailed(kind, unit, error);
                            }
                        });
                    });
}

// Sends one load for the view and queues two tasks with the same latency: the main-thread one
// updates the stage and fills answer, the network one reads answer and raises the events. With
// refresh true, the answer is dropped if the view is hidden when it arrives.
void SandboxMaxSdk::RequestView(uint64_t serial, bool refresh) {
    AdView* view = FindView(serial);
    if (!view) {
        return;
    }
    // Cleared as the request goes out, so showing the view again before the answer does not send a
    // second one.
    view->RefreshDue = false;
    const LoadDecision decision = DecideLoad(view->Kind, view->Unit);
    auto answer = std::make_shared<ViewAnswer>();
    // The stage first, then the event, in the same frame: a handler sees the view loaded.
    OnMainThread(decision.Latency, [this, serial, filled = decision.Filled(), refresh, answer] {
        ViewAnswered(serial, filled, refresh, *answer);
    });
    OnNetworkThread(decision.Latency, [this, kind = view->Kind, unit = view->Unit,
                                       alive = view->Alive, decision, answer] {
        // Silent when the view was destroyed or replaced, or when ViewAnswered held back a refresh
        // of a hidden view.
        if (!alive->load() || answer->Withheld.load()) {
            return;
        }
        if (decision.Filled()) {
            RaiseLoaded(kind, unit);
            // Every ad a view on screen loads counts as an impression.
            if (answer->Seen.load()) {
                const Max::AdInfo info = InfoOf(kind, unit);
                TraceAd(kind, "OnAdRevenuePaidEvent", unit, {{"revenue", info.Revenue}});
                ViewEvents(kind).OnAdRevenuePaidEvent.Raise(unit, info);
            }
        } else if (decision.Outcome.What == LoadOutcome::Result::Error) {
            RaiseLoadFailed(kind, unit,
                            {decision.Outcome.Error.Code, decision.Outcome.Error.Message});
        } else {
            TraceAd(kind, "NoAnswer", unit);
        }
    });
}

// Runs on the main thread when a load is due: records for the network task whether the ad counts,
// updates the stage and starts the next refresh timer.
void SandboxMaxSdk::ViewAnswered(uint64_t serial, bool filled, bool refreshed, ViewAnswer& answer) {
    AdView* view = FindView(serial);
    if (!view) {
        return;
    }
    const bool visible = Visible(*view);
    // Returns without starting a timer, so a hidden view stops refreshing; RefreshDue lets
    // ShowView take the cycle up again. A first load is not held back, and its loaded event comes
    // while the view is hidden.
    if (refreshed && !visible) {
        answer.Withheld.store(true);
        view->RefreshDue = true;
        return;
    }
    answer.Seen.store(visible);
    // A failed refresh keeps the ad the view has.
    if (filled) {
        Stage().UpdateView(view->StageView,
                           [](SandboxAdStage::ViewState& state) { state.Loaded = true; });
    }
    // Counted from this answer: with a refresh of 10 s and a latency of 1 s, answers come 11 s
    // apart. A failed or lost load also gets here, so the view tries again; 0 or less means no
    // refresh.
    const double refresh = Policy(view->Kind, view->Unit).Refresh;
    if (!view->AutoRefresh || refresh <= 0) {
        return;
    }
    // Captures the serial, not the pointer, since _views may have changed by the time the timer
    // fires.
    OnMainThread(refresh, [this, serial] {
        AdView* current = FindView(serial);
        if (!current || !current->AutoRefresh) {
            return;
        }
        if (!Visible(*current)) {
            // No new timer is started while hidden; ShowView sends the refresh instead.
            current->RefreshDue = true;
            return;
        }
        TraceAd(current->Kind, "AutoRefresh", current->Unit);
        RequestView(serial, true);
    });
}

void SandboxMaxSdk::ShowView(AdKind kind, const std::string& unit, const char* call) {
    // Visibility is set before any refresh goes out, so the answer is not withheld as one for a
    // hidden view.
    ChangeView(kind, unit, call,
               [](AdView&, SandboxAdStage::ViewState& state) { state.Visible = true; });
    AdView* view = FindView(kind, unit);
    // A unit without a view was already traced as ignored by ChangeView and ends here.
    if (view && view->RefreshDue && view->AutoRefresh) {
        TraceAd(kind, "AutoRefresh", unit);
        RequestView(view->Serial, true);
    }
}

bool SandboxMaxSdk::Visible(const AdView& view) const {
    // Visibility is kept only in the stage's state, so it is asked each time; a view the stage
    // does not have counts as hidden.
    const std::optional<SandboxAdStage::ViewState> state = Stage().View(view.StageView);
    return state && state->Visible;
}

// Finds the view, traces the call and hands change both the record here and the stage's state, so
// one callback can alter either.
void SandboxMaxSdk::ChangeView(
    AdKind kind, const std::string& unit, const char* call,
    const std::function<void(AdView&, SandboxAdStage::ViewState&)>& change,
    nlohmann::ordered_json extra) {
    AdView* view = FindView(kind, unit);
    if (!view) {
        TraceAd(kind, call, unit, Ignored("the unit has no view"));
        return;
    }
    TraceAd(kind, call, unit, std::move(extra));
    Stage().UpdateView(view->StageView,
                       [&](SandboxAdStage::ViewState& state) { change(*view, state); });
}

void SandboxMaxSdk::DestroyView(AdKind kind, const std::string& unit, const char* call) {
    if (!FindView(kind, unit)) {
        TraceAd(kind, call, unit, Ignored("the unit has no view"));
        return;
    }
    TraceAd(kind, call, unit);
    RemoveView(kind, unit);
}

// Does nothing for a unit without a view, so CreateView can call it every time; DestroyView checks
// first only to trace the call as ignored.
void SandboxMaxSdk::RemoveView(AdKind kind, const std::string& unit) {
    AdView* view = FindView(kind, unit);
    if (!view) {
        return;
    }
    view->Alive->store(false);
    Stage().DestroyView(view->StageView);
    // Copied because view points into _views, whose elements move while erase_if runs.
    const uint64_t serial = view->Serial;
    std::erase_if(_views, [serial](const AdView& each) { return each.Serial == serial; });
}

// The pointer is good only until _views grows or shrinks, so delayed tasks keep the serial
// instead.
SandboxMaxSdk::AdView* SandboxMaxSdk::FindView(AdKind kind, const std::string& unit) {
    auto found = std::find_if(_views.begin(), _views.end(), [&](const AdView& view) {
        return view.Kind == kind && view.Unit == unit;
    });
    return found == _views.end() ? nullptr : &*found;
}

SandboxMaxSdk::AdView* SandboxMaxSdk::FindView(uint64_t serial) {
    auto found = std::find_if(_views.begin(), _views.end(),
                              [serial](const AdView& view) { return view.Serial == serial; });
    // Null is an ordinary result here: the view was destroyed or replaced while a task was
    // waiting.
    return found == _views.end() ? nullptr : &*found;
}

std::optional<SandboxAdStage::ViewState> SandboxMaxSdk::ViewOf(AdKind kind,
                                                               const std::string& unit) const {
    for (const AdView& view : _views) {
        if (view.Kind == kind && view.Unit == unit) {
            return Stage().View(view.StageView);
        }
    }
    return std::nullopt;
}

std::optional<SandboxAdStage::ViewState> SandboxMaxSdk::BannerView(
    const std::string& adUnitId) const {
    return ViewOf(AdKind::Banner, adUnitId);
}

std::optional<SandboxAdStage::ViewState> SandboxMaxSdk::MRecView(
    const std::string& adUnitId) const {
    return ViewOf(AdKind::Mrec, adUnitId);
}

// ---- Mediation debugger ----

void SandboxMaxSdk::ShowMediationDebugger() {
    TraceAd(std::nullopt, "ShowMediationDebugger");
    // One debugger at a time: a second call is traced but opens nothing until the first is closed.
    if (_debugger) {
        return;
    }
    Engine::Overlay overlay;
    overlay.Kind = Engine::OverlayKind::Message;
    overlay.Title = "MAX Mediation Debugger";
    // A snapshot from the moment of opening, which does not follow later changes. The key itself
    // is not shown, only whether it is set.
    overlay.Text = std::string("SDK key: ") + (HasSdkKey() ? "set" : "missing") +
                   "\nInitialised: " + (IsInitialized() ? "yes" : "no") +
                   "\nAd views: " + std::to_string(_views.size());
    overlay.Buttons = {DebuggerButton};
    overlay.Details["network"] = Name();
    overlay.Details["debugger"] = true;
    std::weak_ptr<const bool> life = _life;
    _debugger = GetRuntime().GetPresenter().Show(std::move(overlay), [this, life](int) {
        if (life.expired()) {
            return;
        }
        // Lets the next ShowMediationDebugger open a new one, and keeps the destructor from
        // closing an overlay that is already gone.
        _debugger.reset();
        TraceAd(std::nullopt, "MediationDebuggerClosed");
    });
}

// ---- Events, raised on the network thread ----

Max::AdInfo SandboxMaxSdk::InfoOf(AdKind kind, const std::string& unit) const {
    // Built from the arguments alone, so the network thread needs no lock for it. Placement stays
    // empty.
    Max::AdInfo info;
    info.AdUnitIdentifier = unit;
    info.Format = FormatOf(kind);
    info.NetworkName = "AppLovin Sandbox";
    info.Revenue = RevenueOf(kind);
    return info;
}

Max::FullScreenAdEvents& SandboxMaxSdk::FullScreenEvents(AdKind kind) {
    switch (kind) {
        case AdKind::AppOpen:
            return AppOpen;
        case AdKind::Rewarded:
            // Returned as its base, which lacks the reward event; PutOnStage raises that one on
            // Rewarded directly.
            return Rewarded;
        default:
            return Interstitial;
    }
}

Max::AdViewEvents& SandboxMaxSdk::ViewEvents(AdKind kind) {
    return kind == AdKind::Mrec ? MRec : Banner;
}

void SandboxMaxSdk::RaiseLoaded(AdKind kind, const std::string& unit) {
    // Traced before the raise, so the trace lists the event ahead of whatever its handlers do.
    TraceAd(kind, "OnAdLoadedEvent", unit);
    const Max::AdInfo info = InfoOf(kind, unit);
    if (IsFullScreen(kind)) {
        FullScreenEvents(kind).OnAdLoadedEvent.Raise(unit, info);
    } else {
        ViewEvents(kind).OnAdLoadedEvent.Raise(unit, info);
    }
}

void SandboxMaxSdk::RaiseLoadFailed(AdKind kind, const std::string& unit,
                                    const Max::ErrorInfo& error) {
    TraceAd(kind, "OnAdLoadFailedEvent", unit, ErrorFields(error));
    if (IsFullScreen(kind)) {
        FullScreenEvents(kind).OnAdLoadFailedEvent.Raise(unit, error);
    } else {
        ViewEvents(kind).OnAdLoadFailedEvent.Raise(unit, error);
    }
}

}  // namespace Sdks
