/*
 * Simulates an ads SDK locally: calls change the state at once, and their answers are raised later
 * as events through OnNetworkThread, with latencies and outcomes taken from the sandbox profile
 * and the network's policy. Init fixes the moment start-up completes, and loads made before then
 * add the remaining wait to their own latency. Interstitial and rewarded video each have one slot
 * whose Loading and Ready flags are shared between threads under _mutex; a load fills the slot and
 * a show empties it. The banner is a stage view with a generation number: replacing or destroying
 * it raises the number, so answers, refreshes and clicks still under way for the old one are
 * dropped.
 */
#include "sdks/levelplay/SandboxLevelPlaySdk.h"

#include <algorithm>
#include <utility>

#include "engine/device/Device.h"
#include "engine/runtime/Runtime.h"
#include "sdks/Sdks.h"
#include "sdks/sandbox/SandboxProfile.h"

namespace Sdks {

LevelPlay::LevelPlaySdk& LevelPlayAds(Engine::Runtime& runtime) {
    return AttachedOrSandbox<LevelPlay::LevelPlaySdk, LevelPlay::SandboxLevelPlaySdk>(runtime);
}

}  // namespace Sdks

namespace Sdks::LevelPlay {

namespace {

// Seconds from Init to its answer when the profile sets no "initLatency".
constexpr double DefaultInitLatency = 0.3;
// A show that fails answers after this many real seconds, having shown nothing.
constexpr double ShowFailureDelay = 0.1;
// Dollars an impression earns when the profile's section for the ad kind sets no "revenue".
constexpr double DefaultRevenue = 0.01;
// LaunchTestSuite opens the suite only when this metadata key holds exactly the value below.
constexpr const char* TestSuiteKey = "is_test_suite";
constexpr const char* TestSuiteEnabled = "enable";
constexpr const char* LogPrefix = "LevelPlay SDK: ";
// A screen whose shorter side has at least this many density-independent points gets the large
// smart banner.
constexpr double LargeScreenPoints = 600;

// "OnInterstitialAd" or "OnRewardedVideoAd" followed by the event.
std::string EventName(AdKind kind, const char* event) {
    // Banner events are named in full where they are raised: any kind but Rewarded would come out
    // of here as an interstitial.
    return std::string(kind == AdKind::Rewarded ? "OnRewardedVideoAd" : "OnInterstitialAd") + event;
}

nlohmann::ordered_json ErrorFields(const Error& error) {
    return {{"code", error.Code}, {"description", error.Description}};
}

const char* SizeName(BannerSize::Kind kind) {
    switch (kind) {
        case BannerSize::Kind::Custom:
            return "custom";
        case BannerSize::Kind::Smart:
            return "smart";
        case BannerSize::Kind::Standard:
            break;
    }
    return "standard";
}

}  // namespace

SandboxLevelPlaySdk::SandboxLevelPlaySdk(Engine::Runtime& runtime)
    : SandboxAdNetwork(runtime, NetworkName, AdPolicy{}), _runtime(runtime) {}

SandboxLevelPlaySdk::~SandboxLevelPlaySdk() {
    // Goes first, so that a stage or presenter handler running from here on, even one run by the
    // Close below, sees the weak pointer expired and leaves this object alone.
    _alive.reset();
    // Only what belongs to the presenter is taken away here: an ad still up ends by itself and
    // its handlers find the network gone.
    if (_bannerView) {
        Stage().DestroyView(*_bannerView);
    }
    if (_testSuite) {
        _runtime.GetPresenter().Close(*_testSuite);
    }
}

// Set-up.

void SandboxLevelPlaySdk::SetMetaData(const std::string& key, const std::string& value) {
    // A later value for the same key replaces the earlier one.
    _metaData[key] = value;
    TraceAd(std::nullopt, "SetMetaData", {}, {{"key", key}, {"value", value}});
}

std::optional<std::string> SandboxLevelPlaySdk::MetaData(const std::string& key) const {
    if (auto found = _metaData.find(key); found != _metaData.end()) {
        return found->second;
    }
    return std::nullopt;
}

// Changes no state and may run before Init, in which case it reports the app key as not set. The
// trace and the log tell only whether there is an app key, but they do show metadata values in
// full.
void SandboxLevelPlaySdk::ValidateIntegration() {
    nlohmann::ordered_json metaData = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _metaData) {
        metaData[key] = value;
    }
    TraceAd(std::nullopt, "ValidateIntegration", {},
            {{"appKeySet", !_appKey.empty()}, {"metaData", metaData}});

    Engine::Logger& log = _runtime.GetLog();
    const std::string check = std::string(LogPrefix) + "integration check: ";
    log.Info(check + (_appKey.empty() ? "no app key set yet (Init has not been called with one)"
                                      : "app key set"));
    if (_metaData.empty()) {
        log.Info(check + "no metadata set");
    }
    for (const auto& [key, value] : _metaData) {
        log.Info(check + "metadata \"" + key + "\" = \"" + value + "\"");
    }
    log.Info(check + "sandbox adapter for interstitial, rewarded video and banner ads present");
}

void SandboxLevelPlaySdk::Init(const std::string& appKey) {
    nlohmann::ordered_json fields = {{"appKeySet", !appKey.empty()}};
    // A failed start may be tried again; a started one stays as it is.
    if (_init == InitState::Started) {
        // The running start keeps its app key and its completion time, so loads already waiting
        // for it are not put off.
        fields["ignored"] = "the SDK is already initialised or initialising";
        TraceAd(std::nullopt, "Init", {}, std::move(fields));
        return;
    }
    TraceAd(std::nullopt, "Init", {}, std::move(fields));
    _appKey = appKey;
    // A negative latency in the profile counts as 0.
    const double latency =
        std::max(0.0, ProfileValue<double>(SandboxProfile::For(_runtime).Section(NetworkName),
                                           "initLatency", DefaultInitLatency));
    // Set for a start that will fail as well, so that loads made after it hold back their error
    // until the failure is due. With Init at second 10 and a latency of 0.3, this is 10.3.
    _initCompletesAt = _runtime.GetTime().UnscaledTimeSinceStart() + latency;

    // The state becomes Failed at once, though the failure is logged only after the latency: a
    // load made in between is already refused. The interface has no event for a failed start, so
    // the game learns of it from the log or from the error of its next load.
    if (appKey.empty()) {
        _init = InitState::Failed;
        OnNetworkThread(latency, [this] {
            TraceAd(std::nullopt, "OnSdkInitializationFailed", {},
                    {{"error", "the app key is empty"}});
            _runtime.GetLog().Error(std::string(LogPrefix) +
                                    "initialisation failed: the app key is empty");
        });
        return;
    }
    // Started covers both initialising and initialised; InitWait tells them apart. Loads are
    // therefore accepted from here on and wait by themselves.
    _init = InitState::Started;
    OnNetworkThread(latency, [this] {
        TraceAd(std::nullopt, "OnSdkInitializationCompleted");
        SdkInitializationCompleted.Raise();
    });
}

void SandboxLevelPlaySdk::SetPauseGame(bool pause) {
    _pauseGame = pause;
    TraceAd(std::nullopt, "SetPauseGame", {}, {{"pause", pause}});
}

// Real seconds until the last Init completes, and 0 once that moment has passed. With completion
// at 10.3, a call at 10.1 gets 0.2 and a call at 11 gets 0.
double SandboxLevelPlaySdk::InitWait() const {
    return std::max(0.0, _initCompletesAt - _runtime.GetTime().UnscaledTimeSinceStart());
}

// Gives none while the SDK is still initialising: that load is valid and only has to wait. The
// name of the call goes into the description, so the error shows which call came too early.
std::optional<Error> SandboxLevelPlaySdk::NotInitialisedError(const char* call) const {
    switch (_init) {
        case InitState::NotStarted:
            return Error{ErrorCode::NotInitialised,
                         std::string(call) + " was called before Init: the SDK is not initialised"};
        case InitState::Failed:
            return Error{ErrorCode::NotInitialised,
                         std::string(call) + " failed: the SDK's initialisation failed"};
        case InitState::Started:
            break;
    }
    return std::nullopt;
}

// Full-screen ads.

SandboxLevelPlaySdk::FullScreenSlot& SandboxLevelPlaySdk::Slot(AdKind kind) {
    // Callers hold _mutex while they use the slot, since loads answer on the network thread while
    // the game asks and shows from the main thread.
    return kind == AdKind::Rewarded ? _rewarded : _interstitial;
}

const SandboxLevelPlaySdk::FullScreenSlot& SandboxLevelPlaySdk::Slot(AdKind kind) const {
    return kind == AdKind::Rewarded ? _rewarded : _interstitial;
}

void SandboxLevelPlaySdk::LoadInterstitial() {
    Load(AdKind::Interstitial, "LoadInterstitial");
}

void SandboxLevelPlaySdk::LoadRewardedVideo() {
    Load(AdKind::Rewarded, "LoadRewardedVideo");
}

// Takes the lock because the answer to a load writes this flag from the network thread.
bool SandboxLevelPlaySdk::IsInterstitialReady() const {
    std::lock_guard lock(_mutex);
    return _interstitial.Ready;
}

bool SandboxLevelPlaySdk::IsRewardedVideoAvailable() const {
    std::lock_guard lock(_mutex);
    return _rewarded.Ready;
}

// Ends in one of four ways: refused without a successful Init, ignored while the same kind is
// loading, answered again from the ad already held, or a new request. A full-screen ad is never
// requested while one of its kind is ready.
void SandboxLevelPlaySdk::Load(AdKind kind, const char* call) {
    // Refers to a member event, so the delayed callbacks can still use it after this call has
    // returned.
    auto& loadFailed =
        kind == AdKind::Rewarded ? RewardedVideoAdLoadFailed : InterstitialAdLoadFailed;
    if (std::optional<Error> error = NotInitialisedError(call)) {
        TraceAd(kind, call, {}, {{"error", error->Description}});
        OnNetworkThread(InitWait(), [this, kind, error = *error, &loadFailed] {
            TraceAd(kind, EventName(kind, "LoadFailed"), {}, ErrorFields(error));
            loadFailed.Raise(error);
        });
        return;
    }

    bool inProgress = false;
    bool alreadyReady = false;
    {
        // Reading the flags and claiming the load happen under one lock, so an answer arriving
        // from the network thread cannot slip in between.
        std::lock_guard lock(_mutex);
        FullScreenSlot& slot = Slot(kind);
        inProgress = slot.Loading;
        alreadyReady = !inProgress && slot.Ready;
        // Stays true for a load in progress, becomes true for a new one, and stays false when an
        // ad is already held, because that path asks for nothing and would never clear it.
        slot.Loading = slot.Loading || !alreadyReady;
    }
    if (inProgress) {
        TraceAd(kind, call, {}, {{"ignored", "a load is in progress"}});
        return;
    }
    const AdInfo info = Info(kind);
    auto& ready = kind == AdKind::Rewarded ? RewardedVideoAdReady : InterstitialAdReady;
    if (alreadyReady) {
        // The ad it holds answers again.
        TraceAd(kind, call, {}, {{"ready", true}});
        // Checked again on delivery: a show may have spent the ad after the load was called, and a
        // ready event would then announce an ad that is gone. In that case nothing is raised.
        OnNetworkThread(0, [this, kind, info, &ready] {
            if (kind == AdKind::Rewarded ? IsRewardedVideoAvailable() : IsInterstitialReady()) {
                TraceAd(kind, EventName(kind, "Ready"));
                ready.Raise(info);
            }
        });
        return;
    }

    // Loads made during initialisation are not refused but delayed. With 0.2 seconds of
    // initialisation left and a decided latency of 0.5, the answer comes after 0.7 seconds.
    const double wait = InitWait();
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    if (wait > 0) {
        fields["waitsForInit"] = wait;
    }
    TraceAd(kind, call, {}, std::move(fields));
    // The outcome is settled at the call and only delivered later.
    const LoadDecision decision = DecideLoad(kind, {});
    OnNetworkThread(wait + decision.Latency, [this, kind, decision, info, &ready, &loadFailed] {
        {
            // The slot is updated before the event is raised, so a handler that asks whether the
            // ad is ready gets the new state. The lock ends with this block because the readiness
            // queries take the same mutex and would block if a handler called them while it was
            // held.
            std::lock_guard lock(_mutex);
            FullScreenSlot& slot = Slot(kind);
            slot.Loading = false;
            slot.Ready = decision.Filled();
        }
        switch (decision.Outcome.What) {
            case LoadOutcome::Result::Fill:
                TraceAd(kind, EventName(kind, "Ready"));
                ready.Raise(info);
                break;
            // The game gets no event at all here, only the trace tells. Loading has been cleared
            // above, so a new load can still be made.
            case LoadOutcome::Result::Empty:
                TraceAd(kind, EventName(kind, "LoadEndedWithoutAnswer"));
                break;
            case LoadOutcome::Result::NoFill:
            case LoadOutcome::Result::Error: {
                const Error error{decision.Outcome.Error.Code, decision.Outcome.Error.Message};
                TraceAd(kind, EventName(kind, "LoadFailed"), {}, ErrorFields(error));
                loadFailed.Raise(error);
                break;
            }
        }
    });
}

void SandboxLevelPlaySdk::ShowInterstitial() {
    Show(AdKind::Interstitial, "ShowInterstitial");
}

void SandboxLevelPlaySdk::ShowRewardedVideo() {
    Show(AdKind::Rewarded, "ShowRewardedVideo");
}

// Takes the ad out of its slot, then either fails through FailShow or puts the ad on the stage and
// announces it. A second show without a new load in between finds the slot empty and fails with
// NoAdToShow.
void SandboxLevelPlaySdk::Show(AdKind kind, const char* call) {
    bool ready = false;
    {
        // Spent by the show, also when the show fails.
        std::lock_guard lock(_mutex);
        ready = Slot(kind).Ready;
        Slot(kind).Ready = false;
    }
    TraceAd(kind, call, {}, {{"ready", ready}});
    const AdInfo info = Info(kind);
    if (!ready) {
        FailShow(kind,
                 {ErrorCode::NoAdToShow, std::string(call) + " was called while no ad is ready"},
                 info);
        return;
    }
    // The ad was ready, but the network's policy makes this show fail. The error carries the
    // policy's own code, and the ad is still gone, so the game has to load again.
    if (std::optional<SandboxError> error = DecideShow(kind, {})) {
        FailShow(kind, {error->Code, error->Message}, info);
        return;
    }

    // The destructor does not close a full-screen ad, so its handlers may run after this object is
    // gone. They test this pointer before they touch any member.
    std::weak_ptr<const bool> alive = _alive;
    // Read once for the whole show, so the reward line on the ad, the impression and the reward
    // event name the same placement and amount.
    const Placement placement = RewardPlacement();
    SandboxAdStage::FullScreenHandlers handlers;
    handlers.OnReward = [this, alive, placement, info] {
        if (!alive.expired()) {
            OnNetworkThread(0, [this, placement, info] {
                TraceAd(AdKind::Rewarded, "OnRewardedVideoAdRewarded", {},
                        {{"placement", placement.Name},
                         {"rewardName", placement.RewardName},
                         {"rewardAmount", placement.RewardAmount}});
                RewardedVideoAdRewarded.Raise(placement, info);
            });
        }
    };
    handlers.OnClosed = [this, alive, kind, info] {
        if (alive.expired()) {
            return;
        }
        // Cleared before the closed event is queued, so ClickAd refuses clicks as soon as the ad
        // is off screen.
        _showing.reset();
        OnNetworkThread(0, [this, kind, info] {
            TraceAd(kind, EventName(kind, "Closed"));
            (kind == AdKind::Rewarded ? RewardedVideoAdClosed : InterstitialAdClosed).Raise(info);
        });
    };
    // Stays empty for an interstitial. With the profile's defaults a rewarded video gets "Reward:
    // 1 Virtual Item".
    std::string rewardLine;
    if (kind == AdKind::Rewarded) {
        rewardLine =
            "Reward: " + std::to_string(placement.RewardAmount) + " " + placement.RewardName;
    }
    _showing = Present(kind, {}, std::move(handlers), std::move(rewardLine));
    // Has a meaning only while _showing is set; ClickAd reads the two together.
    _showingKind = kind;

    const ImpressionData impression{
        info.AdUnit, info.AdNetwork, info.InstanceName,
        kind == AdKind::Rewarded ? placement.Name : "DefaultInterstitial", info.Revenue};
    // One task raises these events, which fixes their order: opened, then show succeeded, then the
    // impression. The interface has no success event for rewarded videos, so they go straight from
    // opened to the impression.
    OnNetworkThread(0, [this, kind, info, impression] {
        TraceAd(kind, EventName(kind, "Opened"));
        (kind == AdKind::Rewarded ? RewardedVideoAdOpened : InterstitialAdOpened).Raise(info);
        if (kind == AdKind::Interstitial) {
            TraceAd(kind, "OnInterstitialAdShowSucceeded");
            InterstitialAdShowSucceeded.Raise(info);
        }
        TraceAd(kind, "OnImpressionDataReady", {}, {{"revenue", impression.Revenue}});
        ImpressionDataReady.Raise(impression);
    });
}

// The common end of both failed shows, with no ad ready and with a refusal by the policy. It
// leaves the slot alone because Show has already emptied it.
void SandboxLevelPlaySdk::FailShow(AdKind kind, Error error, AdInfo info) {
    OnNetworkThread(ShowFailureDelay, [this, kind, error = std::move(error), info] {
        TraceAd(kind, EventName(kind, "ShowFailed"), {}, ErrorFields(error));
        (kind == AdKind::Rewarded ? RewardedVideoAdShowFailed : InterstitialAdShowFailed)
            .Raise(error, info);
    });
}

// Simulates a tap on the full-screen ad. Returns false and raises nothing when none is up; the ad
// stays open after a click. A rewarded click also carries the placement, as its event requires.
bool SandboxLevelPlaySdk::ClickAd() {
    if (!_showing) {
        return false;
    }
    const AdKind kind = _showingKind;
    const AdInfo info = Info(kind);
    const Placement placement = RewardPlacement();
    OnNetworkThread(0, [this, kind, info, placement] {
        TraceAd(kind, EventName(kind, "Clicked"));
        if (kind == AdKind::Rewarded) {
            RewardedVideoAdClicked.Raise(placement, info);
        } else {
            InterstitialAdClicked.Raise(info);
        }
    });
    return true;
}

// The banner.

std::pair<int, int> SandboxLevelPlaySdk::BannerDimensions(const BannerSize& size) const {
    switch (size.SizeKind) {
        case BannerSize::Kind::Standard:
            return {320, 50};
        case BannerSize::Kind::Custom:
            return {size.Width, size.Height};
        case BannerSize::Kind::Smart:
            break;
    }
    const Engine::Device& device = _runtime.GetDevice();
    // One point is one pixel at 160 dpi. A device that reports no density counts pixels as points,
    // which also avoids a division by zero.
    const double pointsPerPixel = device.Dpi() > 0 ? 160.0 / device.Dpi() : 1.0;
    const int screenWidth = static_cast<int>(device.ScreenWidth() * pointsPerPixel);
    // Uses the shorter side, so turning the device does not change the choice.
    const bool large =
        std::min(device.ScreenWidth(), device.ScreenHeight()) * pointsPerPixel >= LargeScreenPoints;
    const int height = large ? 90 : 50;
    if (!size.Adaptive) {
        return {large ? 728 : 320, height};
    }
    // Only a positive custom width counts. Both 0 and FullWidth, which is -1, end up as the width
    // of the screen.
    return {size.CustomWidth > 0 ? size.CustomWidth : screenWidth, height};
}

// Puts up an empty view at once and asks for an ad to fill it. The view stays unloaded until
// ApplyBannerAnswer gets a filled answer.
void SandboxLevelPlaySdk::LoadBanner(const BannerSize& size, BannerPosition position) {
    const auto [width, height] = BannerDimensions(size);
    const Sdks::ViewPosition viewPosition =
        position == BannerPosition::Bottom ? ViewPosition::Bottom : ViewPosition::Top;
    nlohmann::ordered_json fields = {{"size", SizeName(size.SizeKind)},
                                     {"width", width},
                                     {"height", height},
                                     {"position", ViewPositionName(viewPosition)}};
    if (size.SizeKind == BannerSize::Kind::Smart) {
        fields["adaptive"] = size.Adaptive;
        fields["customWidth"] = size.CustomWidth;
    }
    // Like a refused full-screen load, this answers with the failed event and creates no view.
    if (std::optional<Error> error = NotInitialisedError("LoadBanner")) {
        fields["error"] = error->Description;
        TraceAd(AdKind::Banner, "LoadBanner", {}, std::move(fields));
        OnNetworkThread(InitWait(), [this, error = *error] {
            TraceAd(AdKind::Banner, "OnBannerAdLoadFailed", {}, ErrorFields(error));
            BannerAdLoadFailed.Raise(error);
        });
        return;
    }
    TraceAd(AdKind::Banner, "LoadBanner", {}, std::move(fields));

    // Must come before the new view is stored: _bannerView holds a single id, and overwriting it
    // would leave the old banner on the stage with nothing to remove it by.
    RemoveBanner();
    SandboxAdStage::ViewState view;
    view.Network = Name();
    view.Kind = AdKind::Banner;
    view.Width = width;
    view.Height = height;
    view.Position = viewPosition;
    _bannerView = Stage().CreateView(std::move(view));
    uint64_t generation = 0;
    {
        std::lock_guard lock(_mutex);
        // This number belongs to the new banner. If it was 4, RemoveBanner has made it 5 and it is
        // now 6, so an answer still carrying 4 is ignored.
        generation = ++_bannerGeneration;
    }
    RequestBannerAd(generation, InitWait());
}

// Makes one decision and delivers it twice, to the view on the main thread and to the game on the
// network thread. Both the first load and each refresh come through here; a refresh passes no wait
// because initialisation has completed by then.
void SandboxLevelPlaySdk::RequestBannerAd(uint64_t generation, double wait) {
    const LoadDecision decision = DecideLoad(AdKind::Banner, {});
    const AdInfo info = Info(AdKind::Banner);
    const double due = wait + decision.Latency;
    // The view changes first, so the loaded event finds the banner on screen.
    OnMainThread(due, [this, generation, decision] { ApplyBannerAnswer(generation, decision); });
    OnNetworkThread(
        due, [this, generation, decision, info] { RaiseBannerAnswer(generation, decision, info); });
}

// Runs on the main thread, updates the view and plans the next refresh. A banner that has been
// replaced or destroyed returns at the top, which also ends its chain of refreshes.
void SandboxLevelPlaySdk::ApplyBannerAnswer(uint64_t generation, const LoadDecision& decision) {
    if (!IsCurrentBanner(generation) || !_bannerView) {
        return;
    }
    // A refresh that gets no ad keeps the one on screen.
    if (decision.Filled()) {
        Stage().UpdateView(*_bannerView,
                           [](SandboxAdStage::ViewState& view) { view.Loaded = true; });
    }
    // The next request is planned after any answer, filled or not, so a banner without an ad keeps
    // trying. The interval counts from the answer: with a refresh of 30 seconds and a latency of
    // 0.5, answers come 30.5 seconds apart. A refresh of 0 or less means a single request.
    const double refresh = Policy(AdKind::Banner).Refresh;
    if (refresh <= 0) {
        return;
    }
    OnMainThread(refresh, [this, generation] {
        if (IsCurrentBanner(generation)) {
            TraceAd(AdKind::Banner, "RefreshBanner");
            RequestBannerAd(generation, 0);
        }
    });
}

// Runs on the network thread and checks the generation for itself, because the banner may have
// been removed since the view was updated. Each filled answer counts as a paid impression, also
// when it comes from a refresh.
void SandboxLevelPlaySdk::RaiseBannerAnswer(uint64_t generation, const LoadDecision& decision,
                                            const AdInfo& info) {
    if (!IsCurrentBanner(generation)) {
        return;
    }
    switch (decision.Outcome.What) {
        case LoadOutcome::Result::Fill:
            TraceAd(AdKind::Banner, "OnBannerAdLoaded");
            BannerAdLoaded.Raise(info);
            TraceAd(AdKind::Banner, "OnImpressionDataReady", {}, {{"revenue", info.Revenue}});
            ImpressionDataReady.Raise(
                {info.AdUnit, info.AdNetwork, info.InstanceName, "DefaultBanner", info.Revenue});
            break;
        case LoadOutcome::Result::Empty:
            TraceAd(AdKind::Banner, "OnBannerAdLoadEndedWithoutAnswer");
            break;
        case LoadOutcome::Result::NoFill:
        case LoadOutcome::Result::Error: {
            const Error error{decision.Outcome.Error.Code, decision.Outcome.Error.Message};
            TraceAd(AdKind::Banner, "OnBannerAdLoadFailed", {}, ErrorFields(error));
            BannerAdLoadFailed.Raise(error);
            break;
        }
    }
}

// Called from the main thread and from the network thread, hence the lock. Callers must not hold
// _mutex already.
bool SandboxLevelPlaySdk::IsCurrentBanner(uint64_t generation) const {
    std::lock_guard lock(_mutex);
    return generation == _bannerGeneration;
}

void SandboxLevelPlaySdk::DestroyBanner() {
    // Traced before the removal, while _bannerView still tells whether there was a banner.
    TraceAd(AdKind::Banner, "DestroyBanner", {}, {{"hadBanner", _bannerView.has_value()}});
    RemoveBanner();
}

// Shared by DestroyBanner and LoadBanner, and harmless when there is no banner.
void SandboxLevelPlaySdk::RemoveBanner() {
    if (_bannerView) {
        Stage().DestroyView(*_bannerView);
        _bannerView.reset();
    }
    std::lock_guard lock(_mutex);
    // Raised even without a view. From here on, pending answers, refreshes and clicks for the old
    // banner no longer match and do nothing.
    ++_bannerGeneration;
}

// Simulates a tap on the banner. Returns false when there is no banner or its ad has not loaded. A
// true result means the click was queued; its events are still dropped if the banner goes before
// they are raised.
bool SandboxLevelPlaySdk::ClickBanner(bool leavesApplication) {
    std::optional<SandboxAdStage::ViewState> view;
    if (_bannerView) {
        view = Stage().View(*_bannerView);
    }
    if (!view || !view->Loaded) {
        return false;
    }
    uint64_t generation = 0;
    {
        std::lock_guard lock(_mutex);
        generation = _bannerGeneration;
    }
    const AdInfo info = Info(AdKind::Banner);
    OnNetworkThread(0, [this, generation, info, leavesApplication] {
        if (!IsCurrentBanner(generation)) {
            return;
        }
        TraceAd(AdKind::Banner, "OnBannerAdClicked");
        BannerAdClicked.Raise(info);
        // A click leads to one of two endings: the player leaves the game, or a screen opens over
        // it and closes again. The second raises presented and dismissed directly after each
        // other, as no screen is really shown.
        if (leavesApplication) {
            TraceAd(AdKind::Banner, "OnBannerAdLeftApplication");
            BannerAdLeftApplication.Raise(info);
            return;
        }
        TraceAd(AdKind::Banner, "OnBannerAdScreenPresented");
        BannerAdScreenPresented.Raise(info);
        TraceAd(AdKind::Banner, "OnBannerAdScreenDismissed");
        BannerAdScreenDismissed.Raise(info);
    });
    return true;
}

// The test suite.

void SandboxLevelPlaySdk::LaunchTestSuite() {
    // Metadata that was never set compares as not equal, so the suite stays shut by default.
    const bool enabled = MetaData(TestSuiteKey) == TestSuiteEnabled;
    TraceAd(std::nullopt, "LaunchTestSuite", {}, {{"enabled", enabled}});
    if (!enabled) {
        _runtime.GetLog().Warning(std::string(LogPrefix) +
                                  "the test suite opens only once the metadata \"" + TestSuiteKey +
                                  "\" is \"" + TestSuiteEnabled + "\"");
        return;
    }
    // One suite at a time: a second launch is traced but leaves the open one as it is.
    if (_testSuite) {
        return;
    }
    const char* init = "not started";
    if (_init == InitState::Failed) {
        init = "initialisation failed";
    } else if (_init == InitState::Started) {
        // The state is Started in both cases, so the time left decides which word is shown.
        init = InitWait() > 0 ? "initialising" : "initialised";
    }
    Engine::Overlay overlay;
    overlay.Kind = Engine::OverlayKind::Message;
    overlay.Title = "LevelPlay test suite";
    // Describes the moment of the launch. The text is not updated while the overlay stays open.
    overlay.Text = std::string("SDK: ") + init +
                   ". App key: " + (_appKey.empty() ? "not set" : "set") +
                   ". Interstitial: " + (IsInterstitialReady() ? "ready" : "not ready") +
                   ". Rewarded video: " + (IsRewardedVideoAvailable() ? "ready" : "not ready") +
                   ". Banner: " + (_bannerView ? "requested" : "none") + ".";
    overlay.Buttons = {TestSuiteButton};
    overlay.Details["network"] = Name();
    std::weak_ptr<const bool> alive = _alive;
    // Any button closes the suite, so the handler ignores which one it was. Clearing the id lets
    // LaunchTestSuite open the suite again.
    _testSuite = _runtime.GetPresenter().Show(std::move(overlay), [this, alive](int) {
        if (!alive.expired()) {
            _testSuite.reset();
            TraceAd(std::nullopt, "TestSuiteClosed");
        }
    });
}

// What the events tell.

const nlohmann::json& SandboxLevelPlaySdk::KindSection(AdKind kind) const {
    // Static because the function returns a reference: a profile without a section for this kind,
    // or with something other than an object there, gets this empty one, and each lookup in it
    // falls back to its default.
    static const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& section = SandboxProfile::For(_runtime).Section(NetworkName);
    auto found = section.find(AdKindName(kind));
    return found != section.end() && found->is_object() ? *found : none;
}

AdInfo SandboxLevelPlaySdk::Info(AdKind kind) const {
    AdInfo info;
    // Rewarded video has an ad unit name of its own; the other kinds use the name that also finds
    // their section in the profile.
    info.AdUnit = kind == AdKind::Rewarded ? "rewarded_video" : AdKindName(kind);
    info.AdNetwork = Name();
    info.InstanceName = "Sandbox";
    info.Revenue = ProfileValue<double>(KindSection(kind), "revenue", DefaultRevenue);
    return info;
}

// An entry missing from the profile takes its default separately, so a profile that sets only
// "rewardAmount" to 5 grants 5 "Virtual Item" in "DefaultRewardedVideo".
Placement SandboxLevelPlaySdk::RewardPlacement() const {
    const nlohmann::json& section = KindSection(AdKind::Rewarded);
    return {ProfileValue<std::string>(section, "placement", "DefaultRewardedVideo"),
            ProfileValue<std::string>(section, "rewardName", "Virtual Item"),
            ProfileValue<int>(section, "rewardAmount", 1)};
}

}  // namespace Sdks::LevelPlay
