/*
 * Drives the sandbox ad SDK through simulated time on a headless engine and checks the events it
 * raises, the views on its stage and its request counts. Each test goes through Begin, which
 * restarts the engine, hooks a new EventLog to the SDK and, unless told not to, completes
 * initialisation; the test then makes calls, advances the driver and compares what Take returns.
 * Handlers may run on another thread, so the log guards its events with a mutex, and Take empties
 * it so that each check sees only what came since the one before.
 */
#include "sdks/max/SandboxMaxSdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/HeadlessPresenter.h"
#include "engine/device/Device.h"
#include "sdks/Sdks.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using Sdks::AdKind;
using Sdks::LoadOutcome;
using Sdks::Max::AdInfo;
using Sdks::Max::AdViewPosition;
using Sdks::Max::ErrorInfo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every event the SDK raises, as "format.Event unit [detail]", and whether any came on the
// main thread.
class EventLog {
public:
    // The handlers capture this log by address, so it has to outlive the SDK it listens to. The
    // banner and MRec formats get handlers for load results only.
    void Listen(Sdks::Max::MaxSdk& sdk) {
        ListenFullScreen(sdk.AppOpen, "appOpen");
        ListenFullScreen(sdk.Interstitial, "interstitial");
        ListenFullScreen(sdk.Rewarded, "rewarded");
        sdk.Rewarded.OnAdReceivedRewardEvent.Add(
            Key(), [this](std::string unit, Sdks::Max::Reward reward, AdInfo) {
                Note("rewarded.Reward " + unit + " " + std::to_string(reward.Amount) + " " +
                     reward.Label);
            });
        ListenView(sdk.Banner, "banner");
        ListenView(sdk.MRec, "mrec");
        sdk.OnSdkInitializedEvent.Add(Key(), [this](Sdks::Max::SdkConfiguration configuration) {
            Note(std::string("Initialized ") +
                 (configuration.IsSuccessfullyInitialized ? "ok" : "failed"));
        });
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(_mutex);
        std::vector<std::string> events;
        events.swap(_events);
        return events;
    }
    bool AnyOnMainThread() const {
        std::lock_guard lock(_mutex);
        return _onMainThread;
    }

private:
    // The running number gives each handler of this log a key of its own, although all of them
    // share the log's address.
    Sdks::HandlerKey Key() { return {this, _handlers++}; }
    void Note(std::string event) {
        std::lock_guard lock(_mutex);
        // Sticky: one event on the main thread keeps this true for the life of the log, and Take
        // does not reset it.
        _onMainThread = _onMainThread || std::this_thread::get_id() == _mainThread;
        _events.push_back(std::move(event));
    }
    // Keeps the code and leaves out the message, so a no-fill on "inter-1" ends as
    // "interstitial.LoadFailed inter-1 204".
    static std::string Failure(const std::string& unit, const ErrorInfo& error) {
        return unit + " " + std::to_string(error.Code);
    }
    // The format is captured by copy in each handler because the handlers run long after this call
    // has returned.
    void ListenFullScreen(Sdks::Max::FullScreenAdEvents& events, std::string format) {
        events.OnAdLoadedEvent.Add(
            Key(), [this, format](std::string unit, AdInfo) { Note(format + ".Loaded " + unit); });
        events.OnAdLoadFailedEvent.Add(Key(), [this, format](std::string unit, ErrorInfo error) {
            Note(format + ".LoadFailed " + Failure(unit, error));
        });
        events.OnAdDisplayedEvent.Add(Key(), [this, format](std::string unit, AdInfo) {
            Note(format + ".Displayed " + unit);
        });
        events.OnAdDisplayFailedEvent.Add(
            Key(), [this, format](std::string unit, ErrorInfo error, AdInfo) {
                Note(format + ".DisplayFailed " + Failure(unit, error));
            });
        events.OnAdHiddenEvent.Add(
            Key(), [this, format](std::string unit, AdInfo) { Note(format + ".Hidden " + unit); });
        // A revenue of zero or less adds " nothing", so an expected "interstitial.RevenuePaid
        // inter-1" also proves that the amount was positive.
        events.OnAdRevenuePaidEvent.Add(Key(), [this, format](std::string unit, AdInfo info) {
            Note(format + ".RevenuePaid " + unit + (info.Revenue > 0 ? "" : " nothing"));
        });
    }
    void ListenView(Sdks::Max::AdViewEvents& events, std::string format) {
        events.OnAdLoadedEvent.Add(
            Key(), [this, format](std::string unit, AdInfo) { Note(format + ".Loaded " + unit); });
        events.OnAdLoadFailedEvent.Add(Key(), [this, format](std::string unit, ErrorInfo error) {
            Note(format + ".LoadFailed " + Failure(unit, error));
        });
    }

    // Taken when the log is constructed, so the log must be created on the thread that drives the
    // engine, as Begin does.
    const std::thread::id _mainThread = std::this_thread::get_id();
    // Mutable so that the const AnyOnMainThread can lock it.
    mutable std::mutex _mutex;
    std::vector<std::string> _events;
    bool _onMainThread = false;
    // Touched outside the mutex, which works because Key is called only while Listen registers
    // handlers.
    int _handlers = 0;
};

class SandboxMaxSdkTest : public EngineTests::EngineFixture {
protected:
    // MaxAds is called for its effect and its result dropped; AttachedAs then returns the
    // runtime's SDK under its sandbox type, which has the forcing and counting calls the tests
    // need. The reference is good for the current runtime only, so tests call Max() again after a
    // restart.
    Sdks::SandboxMaxSdk& Max() {
        Sdks::MaxAds(Runtime());
        return *Sdks::AttachedAs<Sdks::SandboxMaxSdk, Sdks::Max::MaxSdk>(Runtime());
    }
    // A new engine with the SDK listened to, initialised unless told otherwise.
    void Begin(bool initialise = true) {
        // The restart comes before the old log is replaced, because handlers of the old SDK still
        // point at that log, and before Max(), so that the new log listens to the new engine's
        // SDK.
        Restart();
        Events = std::make_unique<EventLog>();
        Events->Listen(Max());
        if (initialise) {
            Max().SetSdkKey("sdk-key");
            Max().InitializeSdk();
            // Initialisation ends within 0.35 s. Taking its event here both checks it and leaves
            // the log empty for the test.
            Driver().Advance(0.35);
            EXPECT_THAT(Events->Take(), ElementsAre("Initialized ok"));
        }
    }
    void TearDown() override {
        // The engine goes first: its SDK holds handlers that point into the log.
        EngineTests::EngineFixture::TearDown();
        Events.reset();
    }
    // Changes the profile of the current runtime, so it has to follow Begin, which starts a new
    // one.
    void SetPolicy(const std::string& kind, const std::string& key, nlohmann::json value) {
        Sdks::SandboxProfile::For(Runtime()).Set("max", kind, key, std::move(value));
    }
    Sdks::SandboxAdStage& Stage() { return Sdks::SandboxAdStage::For(Runtime()); }
    // Gives the kind and unit of the ad in front, such as "rewarded r", or an empty string when no
    // ad is up.
    std::string Top() {
        const auto* top = Stage().Top();
        return top ? std::string(Sdks::AdKindName(top->Ad.Kind)) + " " + top->Ad.Unit : "";
    }

    std::unique_ptr<EventLog> Events;
};

TEST_F(SandboxMaxSdkTest, ALoadFillsFailsOrAnswersAsForcedAndItsEventComesFromTheNetworkThread) {
    // Prepare runs after Begin and looks up Max() and Runtime() at that moment, so it acts on the
    // engine of its own case and not on the one that was current when the table was built.
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        std::vector<std::string> Events;
        bool Ready;
    };
    const std::vector<Case> cases = {
        {"fill", [] {}, {"interstitial.Loaded inter-1"}, true},
        {"no fill",
         [this] { SetPolicy("interstitial", "fill", 0); },
         {"interstitial.LoadFailed inter-1 204"},
         false},
        {"offline",
         [this] {
             Runtime().GetDevice().SetReachability(Engine::NetworkReachability::NotReachable);
         },
         {"interstitial.LoadFailed inter-1 -1009"},
         false},
        {"forced error",
         [this] { Max().ForceNextLoad(AdKind::Interstitial, LoadOutcome::Failed(7, "Forced.")); },
         {"interstitial.LoadFailed inter-1 7"},
         false},
        {"forced nothing",
         [this] { Max().ForceNextLoad("inter-1", LoadOutcome::Nothing()); },
         {},
         false},
    };
    for (const Case& c : cases) {
        Begin();
        c.Prepare();
        Max().LoadInterstitial("inter-1");
        // The default load latency is bracketed: no answer by 0.9 s, the answer by 1.1 s. The
        // forced-nothing case stays empty on both sides.
        Driver().Advance(0.9);
        EXPECT_THAT(Events->Take(), IsEmpty()) << c.Name;
        Driver().Advance(0.2);
        EXPECT_EQ(Events->Take(), c.Events) << c.Name;
        EXPECT_EQ(Max().IsInterstitialReady("inter-1"), c.Ready) << c.Name;
        EXPECT_FALSE(Events->AnyOnMainThread()) << c.Name;
        // A request counts whatever its outcome, even offline or when no answer ever comes.
        EXPECT_EQ(Max().LoadRequests(AdKind::Interstitial), 1u) << c.Name;
    }
}

TEST_F(SandboxMaxSdkTest, ALoadBeforeInitialisationFailsAndOneDuringItWaitsForIt) {
    Begin(false);
    Max().LoadRewardedAd("rewarded-1");
    // Two steps are enough for this failure, as it does not wait out a load latency, and it is not
    // counted as a request.
    Driver().Step();
    Driver().Step();
    EXPECT_THAT(Events->Take(), ElementsAre("rewarded.LoadFailed rewarded-1 -5601"));
    EXPECT_EQ(Max().LoadRequests(), 0u);

    // Asked for while the SDK initialises, its latency counts from the end of initialisation.
    Max().SetSdkKey("sdk-key");
    Max().InitializeSdk();
    Max().LoadRewardedAd("rewarded-1");
    // Counted from the call, a load of about 1 s would already have answered by 1.2 s. Counted
    // from the end of initialisation, it answers between 1.2 and 1.35 s.
    Driver().Advance(1.2);
    EXPECT_THAT(Events->Take(), ElementsAre("Initialized ok"));
    Driver().Advance(0.15);
    EXPECT_THAT(Events->Take(), ElementsAre("rewarded.Loaded rewarded-1"));

    // Without an SDK key the SDK does not initialise, and says so to every load.
    Begin(false);
    Max().InitializeSdk();
    // This load is held until initialisation has its result, so its failure comes after
    // "Initialized failed" and not before it.
    Max().LoadAppOpenAd("open-1");
    Driver().Advance(0.4);
    EXPECT_THAT(Events->Take(),
                ElementsAre("Initialized failed", "appOpen.LoadFailed open-1 -5601"));
    EXPECT_FALSE(Max().IsInitialized());
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning, "without an SDK key"));
}

TEST_F(SandboxMaxSdkTest, AdsAreKeptPerUnitAndSpentOnceShown) {
    Begin();
    Max().LoadInterstitial("inter-1");
    Max().LoadInterstitial("inter-1");
    Max().LoadInterstitial("inter-2");
    Driver().Advance(1.1);
    EXPECT_THAT(Events->Take(),
                ElementsAre("interstitial.Loaded inter-1", "interstitial.Loaded inter-2"));
    // The second load of the same unit made no request of its own.
    EXPECT_EQ(Max().LoadRequests(AdKind::Interstitial), 2u);
    // Readiness is kept per format as well as per unit: the same name loaded as an interstitial is
    // not a ready rewarded ad.
    EXPECT_FALSE(Max().IsRewardedAdReady("inter-1"));

    Max().ShowInterstitial("inter-1");
    EXPECT_EQ(Top(), "interstitial inter-1");
    // The ad is spent as soon as it is shown, while it is still on the stage, and the other unit
    // keeps its own.
    EXPECT_FALSE(Max().IsInterstitialReady("inter-1"));
    EXPECT_TRUE(Max().IsInterstitialReady("inter-2"));
    Stage().CloseTop();
    Driver().Step();
    EXPECT_THAT(Events->Take(),
                ElementsAre("interstitial.Displayed inter-1", "interstitial.RevenuePaid inter-1",
                            "interstitial.Hidden inter-1"));

    // A spent ad cannot be shown again: nothing comes up and the failure follows 0.1 s later.
    Max().ShowInterstitial("inter-1");
    EXPECT_EQ(Top(), "");
    Driver().Advance(0.05);
    EXPECT_THAT(Events->Take(), IsEmpty());
    // Brings the wait to 0.15 s, past the 0.1 s delay that the check at 0.05 s fell short of.
    Driver().Advance(0.1);
    EXPECT_THAT(Events->Take(), ElementsAre("interstitial.DisplayFailed inter-1 -24"));
    // Only the first show reached the stage; the failed one left no entry in the history.
    EXPECT_EQ(Stage().History().size(), 1u);
}

TEST_F(SandboxMaxSdkTest, AShownAdReportsItsEventsAndRewardsOnlyWhenItRunsToItsEnd) {
    struct Case {
        const char* Name;
        std::function<void()> Act;
        std::vector<std::string> Events;
    };
    const std::vector<Case> cases = {
        {"runs to its end",
         [this] { Driver().Advance(5.1); },
         {"rewarded.Displayed r", "rewarded.RevenuePaid r", "rewarded.Reward r 10 coins",
          "rewarded.Hidden r"}},
        {"closed early",
         [this] {
             // One second is short of the ad's run, so closing it here gives the display and
             // revenue events but no reward.
             Driver().Advance(1);
             Stage().CloseTop();
             Driver().Step();
         },
         {"rewarded.Displayed r", "rewarded.RevenuePaid r", "rewarded.Hidden r"}},
        {"fails to show", [this] { Driver().Advance(0.2); }, {"rewarded.DisplayFailed r -23"}},
    };
    for (const Case& c : cases) {
        Begin();
        // With the latency at 0.1 s the load is over within the next 0.2 s, and the Take after
        // that discards its Loaded event so that only the show's events are compared.
        SetPolicy("rewarded", "latency", 0.1);
        Max().LoadRewardedAd("r");
        Driver().Advance(0.2);
        Events->Take();
        // The case is recognised by its name, so renaming it in the table means changing this
        // string too.
        const bool fails = std::string(c.Name) == "fails to show";
        if (fails) {
            // Forced after the load, so an ad is ready and the failure has code -23, unlike the
            // -24 of a show with nothing loaded.
            Max().FailNextShow(AdKind::Rewarded);
        }
        Max().ShowRewardedAd("r");
        EXPECT_EQ(Top(), fails ? "" : "rewarded r") << c.Name;
        c.Act();
        EXPECT_EQ(Events->Take(), c.Events) << c.Name;
        EXPECT_EQ(Top(), "") << c.Name;
        // Shown or failed, the ad is spent.
        EXPECT_FALSE(Max().IsRewardedAdReady("r")) << c.Name;
    }
}

TEST_F(SandboxMaxSdkTest, BannerAndMrecViewsSitOnTheStageHiddenUntilShownAndReloadUntilStopped) {
    Begin();
    // Set before CreateBanner, because creating a view already starts its first load. The MRec
    // keeps its defaults.
    SetPolicy("banner", "latency", 0.5);
    SetPolicy("banner", "refresh", 2);
    Max().CreateBanner("banner-1", AdViewPosition::TopCenter);
    Max().CreateMRec("mrec-1", AdViewPosition::CenterLeft);
    // Stops the test here if there is no view, since the following lines dereference the result.
    ASSERT_TRUE(Max().BannerView("banner-1"));
    EXPECT_FALSE(Max().BannerView("banner-1")->Visible);
    Driver().Advance(1.1);
    EXPECT_THAT(Events->Take(), ElementsAre("banner.Loaded banner-1", "mrec.Loaded mrec-1"));
    EXPECT_TRUE(Max().BannerView("banner-1")->Loaded);
    // Loading does not put a view on screen; that takes a Show call.
    EXPECT_THAT(Stage().OnScreen(), IsEmpty());

    Max().ShowBanner("banner-1");
    // Only the width changes; the height is still 50 further down.
    Max().SetBannerWidth("banner-1", 468);
    Max().ShowMRec("mrec-1");
    ASSERT_EQ(Stage().OnScreen("max").size(), 2u);
    const auto banner = *Max().BannerView("banner-1");
    EXPECT_EQ(banner.Position, Sdks::ViewPosition::Top);
    EXPECT_EQ(banner.Width, 468);
    EXPECT_EQ(banner.Height, 50);
    const auto mrec = *Max().MRecView("mrec-1");
    EXPECT_EQ(mrec.Position, Sdks::ViewPosition::CenterLeft);
    EXPECT_EQ(mrec.Width, 300);
    EXPECT_EQ(mrec.Height, 250);

    // The banner reloads every 2 s, each reload with its own answer, until refresh is stopped.
    Driver().Advance(2.6);
    EXPECT_THAT(Events->Take(), ElementsAre("banner.Loaded banner-1"));
    Max().StopBannerAutoRefresh("banner-1");
    Driver().Advance(5);
    EXPECT_THAT(Events->Take(), IsEmpty());
    // The first load and the single reload; the five seconds after the stop added none.
    EXPECT_EQ(Max().LoadRequests(AdKind::Banner), 2u);

    // Hiding takes the banner off screen but keeps the view, while destroying removes it from the
    // stage's views altogether.
    Max().HideBanner("banner-1");
    EXPECT_EQ(Stage().OnScreen("max").size(), 1u);
    Max().DestroyBanner("banner-1");
    Max().DestroyMRec("mrec-1");
    EXPECT_THAT(Stage().Views(), IsEmpty());
    EXPECT_FALSE(Max().BannerView("banner-1"));

    // A view destroyed while it loads reports nothing.
    Max().CreateBanner("banner-2", AdViewPosition::TopCenter);
    Max().DestroyBanner("banner-2");
    // Twice the 0.5 s latency set above, so an answer that was still on its way would have
    // arrived.
    Driver().Advance(1);
    EXPECT_THAT(Events->Take(), IsEmpty());
}

TEST_F(SandboxMaxSdkTest, TheSameSeedPlaysTheSameSession) {
    // Written before the session starts its engine, so both sessions begin from the same seed and
    // odds.
    Content.Write("sandbox/default.json",
                  R"({"seed": 7, "max": {"interstitial": {"fill": 0.5, "latency": 0.1,
                      "showFailure": 0.3, "duration": 0.2}}})");
    auto session = [this] {
        Begin();
        std::vector<std::string> events;
        // Each round is long enough to finish: the load answers after 0.1 of 0.15 s, and the ad
        // closes after 0.2 of 0.3 s, as does a failed show after 0.1 s. No ad is left over for the
        // next round.
        for (int i = 0; i < 30; ++i) {
            Max().LoadInterstitial("inter-1");
            Driver().Advance(0.15);
            Max().ShowInterstitial("inter-1");
            Driver().Advance(0.3);
            for (std::string& event : Events->Take()) {
                events.push_back(std::move(event));
            }
        }
        return events;
    };
    const std::vector<std::string> first = session();
    EXPECT_EQ(session(), first);
    auto count = [&first](const std::string& event) {
        return std::count(first.begin(), first.end(), event);
    };
    // The bounds sit well below the averages for 30 rounds: about 15 loads go unfilled, and of the
    // 15 filled about 4.5 fail to show and 10.5 are shown and hidden. They prove that the session
    // holds every kind of outcome, so that the comparison above means something.
    EXPECT_GT(count("interstitial.Hidden inter-1"), 3);
    EXPECT_GT(count("interstitial.LoadFailed inter-1 204"), 3);
    EXPECT_GT(count("interstitial.DisplayFailed inter-1 -23"), 0);
}

TEST_F(SandboxMaxSdkTest, TheMediationDebuggerComesUpOnceUntilItIsClosed) {
    Begin();
    Max().ShowMediationDebugger();
    Max().ShowMediationDebugger();
    const auto* shown = Driver().Presenter().TopOpen({Engine::OverlayKind::Message});
    ASSERT_NE(shown, nullptr);
    EXPECT_THAT(shown->Content.Buttons, ElementsAre("OK"));
    EXPECT_EQ(Driver().Presenter().OpenOverlays().size(), 1u);
    // The key itself is never shown.
    EXPECT_EQ(shown->Content.Text.find("sdk-key"), std::string::npos);
    // Answers with button 0, the single "OK", which closes the debugger. The overlay's content is
    // read before this.
    Driver().Presenter().Answer(shown->Id, 0);
    EXPECT_FALSE(Max().IsDebuggerOpen());
    int traced = 0;
    for (const auto& record : Driver().TraceRecords().OfKind("ad")) {
        // The empty default lets records without a "what" field pass uncounted. Both calls are
        // traced, although the second opened nothing.
        traced += record.Fields.value("what", std::string()) == "ShowMediationDebugger" ? 1 : 0;
        // Searches the whole serialised record, and does so for every ad record, not just those of
        // the debugger.
        EXPECT_EQ(record.ToJson().dump().find("sdk-key"), std::string::npos);
    }
    EXPECT_EQ(traced, 2);
}

}  // namespace
}  // namespace AdsTests
