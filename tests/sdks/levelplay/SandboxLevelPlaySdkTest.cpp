/*
 * Plays ad sessions against the sandbox LevelPlay SDK. Init, loads and shows are called on the
 * test thread, the SDK raises its events on a network thread, and EventLog turns them into strings
 * that the tests compare in order. Latencies are simulated, so Driver().Advance or Step has to run
 * before an answer can be seen, while the ad itself is looked up on the SandboxAdStage. A load
 * needs Init first and a show spends the loaded ad, so most sessions repeat load, advance, show
 * and close. Values given to Set() steer fill, duration, reward and refresh.
 */
#include "sdks/levelplay/SandboxLevelPlaySdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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
using Sdks::LevelPlay::AdInfo;
using Sdks::LevelPlay::BannerPosition;
using Sdks::LevelPlay::BannerSize;
using Sdks::LevelPlay::Error;
using Sdks::LevelPlay::ImpressionData;
using Sdks::LevelPlay::LevelPlaySdk;
using Sdks::LevelPlay::Placement;
using Sdks::LevelPlay::SandboxLevelPlaySdk;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every event the SDK raised, as "Name" or "Name code description", and the thread it came on.
class EventLog {
public:
    // Runs on the thread that raises the event while the test thread may be reading, hence the
    // lock. Entry and thread id are added under the same lock, so both lists keep the same order.
    void Note(std::string entry) {
        std::lock_guard lock(_mutex);
        _entries.push_back(std::move(entry));
        _threads.push_back(std::this_thread::get_id());
    }
    // Empties the list as it returns it, so each check sees only what came since the last one. The
    // thread ids stay, and Threads() therefore covers the whole life of the log.
    std::vector<std::string> Take() {
        std::lock_guard lock(_mutex);
        std::vector<std::string> entries;
        entries.swap(_entries);
        return entries;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(_mutex);
        return _threads;
    }

    // Subscribes to each event under one key that has this log as its owner. The handlers keep a
    // pointer to the log, so it must live for as long as the SDK can raise events.
    void Listen(LevelPlaySdk& sdk) {
        const Sdks::HandlerKey key{this, 0};
        // The inner lambda copies the log's address and the name pointer, not this local helper,
        // so it stays valid after Listen returns. The names are string literals and live as long
        // as the program.
        auto plain = [this](const char* name) { return [this, name](AdInfo) { Note(name); }; };
        auto failed = [this](const char* name) {
            return [this, name](Error error) { Note(Failure(name, error)); };
        };
        // Failed shows carry the ad's info after the error, which failed loads do not, so they
        // need a handler of another shape.
        auto showFailed = [this](const char* name) {
            return [this, name](Error error, AdInfo) { Note(Failure(name, error)); };
        };
        sdk.SdkInitializationCompleted.Add(key, [this] { Note("InitCompleted"); });
        sdk.ImpressionDataReady.Add(
            key, [this](ImpressionData data) { Note("Impression " + data.AdUnit); });
        sdk.BannerAdLoaded.Add(key, plain("BannerLoaded"));
        sdk.BannerAdLoadFailed.Add(key, failed("BannerLoadFailed"));
        sdk.BannerAdClicked.Add(key, plain("BannerClicked"));
        sdk.BannerAdScreenPresented.Add(key, plain("BannerScreenPresented"));
        sdk.BannerAdScreenDismissed.Add(key, plain("BannerScreenDismissed"));
        sdk.BannerAdLeftApplication.Add(key, plain("BannerLeftApplication"));
        sdk.InterstitialAdReady.Add(key, plain("InterstitialReady"));
        sdk.InterstitialAdLoadFailed.Add(key, failed("InterstitialLoadFailed"));
        sdk.InterstitialAdOpened.Add(key, plain("InterstitialOpened"));
        sdk.InterstitialAdClicked.Add(key, plain("InterstitialClicked"));
        sdk.InterstitialAdShowSucceeded.Add(key, plain("InterstitialShowSucceeded"));
        sdk.InterstitialAdShowFailed.Add(key, showFailed("InterstitialShowFailed"));
        sdk.InterstitialAdClosed.Add(key, plain("InterstitialClosed"));
        sdk.RewardedVideoAdReady.Add(key, plain("RewardedReady"));
        sdk.RewardedVideoAdLoadFailed.Add(key, failed("RewardedLoadFailed"));
        sdk.RewardedVideoAdOpened.Add(key, plain("RewardedOpened"));
        sdk.RewardedVideoAdClosed.Add(key, plain("RewardedClosed"));
        sdk.RewardedVideoAdShowFailed.Add(key, showFailed("RewardedShowFailed"));
        // Writes the amount before the name, as in "RewardedRewarded 10 Coins".
        sdk.RewardedVideoAdRewarded.Add(key, [this](Placement placement, AdInfo) {
            Note("RewardedRewarded " + std::to_string(placement.RewardAmount) + " " +
                 placement.RewardName);
        });
        sdk.RewardedVideoAdClicked.Add(key, [this](Placement, AdInfo) { Note("RewardedClicked"); });
    }

private:
    // Puts the code straight after the name, so a test can match the whole text or just a
    // beginning such as "InterstitialShowFailed 602".
    static std::string Failure(const char* name, const Error& error) {
        return std::string(name) + " " + std::to_string(error.Code) + " " + error.Description;
    }

    // Guards both lists below.
    std::mutex _mutex;
    std::vector<std::string> _entries;
    std::vector<std::thread::id> _threads;
};

class SandboxLevelPlaySdkTest : public EngineTests::EngineFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because Attach() uses the runtime.
        EngineTests::EngineFixture::SetUp();
        Attach();
    }
    // A new run with a fresh network and event log.
    void Fresh() {
        // The order matters. The old SDK's handlers point to the old log, so its run ends before
        // that log is replaced, and the new log must exist before Attach() subscribes it.
        Restart();
        Events = std::make_unique<EventLog>();
        Attach();
    }
    void Attach() {
        Sdks::LevelPlayAds(Runtime());
        // A plain pointer to an object that the runtime keeps, so it is good only until the next
        // restart; Fresh() fetches it again.
        Sdk = Sdks::AttachedAs<SandboxLevelPlaySdk, LevelPlaySdk>(Runtime()).get();
        Events->Listen(*Sdk);
    }
    void Set(const char* kind, const char* key, nlohmann::json value) {
        Sdks::SandboxProfile::For(Runtime()).Set("levelplay", kind, key, std::move(value));
    }
    // Starts the SDK and lets the initialisation complete.
    void Initialised() {
        Sdk->Init("app-key");
        // Goes past the 0.3 s that initialisation takes. Take() then drops the InitCompleted
        // entry, so tests begin with an empty list, though its thread id remains.
        Driver().Advance(0.35);
        Events->Take();
    }
    // Real seconds until an event starting with `prefix` arrives, or -1 within 10 s.
    double SecondsUntilEvent(const std::string& prefix) {
        const Engine::Time& time = Runtime().GetTime();
        const double start = time.UnscaledTimeSinceStart();
        while (time.UnscaledTimeSinceStart() - start < 10) {
            Driver().Step();
            // Each step empties the log, so events that arrive before or together with the awaited
            // one are gone for later checks.
            for (const std::string& entry : Events->Take()) {
                // Searching backwards from position 0 can match only at the very start, which
                // makes this a prefix test.
                if (entry.rfind(prefix, 0) == 0) {
                    return time.UnscaledTimeSinceStart() - start;
                }
            }
        }
        return -1;
    }
    Sdks::SandboxAdStage& Stage() { return Sdks::SandboxAdStage::For(Runtime()); }
    // Returns each matching record as compact JSON text, so callers look for parts such as
    // "pause":true without a space. A record that has no "what" field is skipped.
    std::vector<std::string> Traced(const char* what) {
        std::vector<std::string> found;
        for (const Engine::TraceRecord& record : Driver().TraceRecords().OfKind("ad")) {
            if (record.Fields.value("what", std::string()) == what) {
                found.push_back(record.Fields.dump());
            }
        }
        return found;
    }

    std::unique_ptr<EventLog> Events = std::make_unique<EventLog>();
    SandboxLevelPlaySdk* Sdk = nullptr;
};

TEST_F(SandboxLevelPlaySdkTest, LoadsAreFilledOrFailWithTheirCodes) {
    struct Case {
        AdKind Kind;
        std::function<void()> Prepare;
        std::string Expected;
    };
    const auto nothing = [] {};
    const auto noFill = [this] {
        // Sets both kinds, so that one preparation serves the interstitial case and the rewarded
        // case.
        for (const char* kind : {"interstitial", "rewarded"}) {
            Set(kind, "fill", 0);
            Set(kind, "noFillCode", 509);
            Set(kind, "noFillMessage", "Nothing to serve.");
        }
    };
    const auto offline = [this] {
        Runtime().GetDevice().SetReachability(Engine::NetworkReachability::NotReachable);
    };
    // Only one of the two forced outcomes is used by a case; the other goes away with the run at
    // the next Fresh().
    const auto forced = [this] {
        Sdk->ForceNextLoad(AdKind::Interstitial, LoadOutcome::Failed(7, "Forced."));
        Sdk->ForceNextLoad(AdKind::Rewarded, LoadOutcome::Failed(7, "Forced."));
    };
    const std::vector<Case> cases = {
        {AdKind::Interstitial, nothing, "InterstitialReady"},
        {AdKind::Rewarded, nothing, "RewardedReady"},
        {AdKind::Interstitial, noFill, "InterstitialLoadFailed 509 Nothing to serve."},
        {AdKind::Rewarded, noFill, "RewardedLoadFailed 509 Nothing to serve."},
        {AdKind::Interstitial, offline, "InterstitialLoadFailed 2 Network error."},
        {AdKind::Rewarded, offline, "RewardedLoadFailed 2 Network error."},
        {AdKind::Interstitial, forced, "InterstitialLoadFailed 7 Forced."},
        {AdKind::Rewarded, forced, "RewardedLoadFailed 7 Forced."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Expected);
        Fresh();
        Initialised();
        // Comes after initialisation, so that going offline or forcing an outcome affects the load
        // and not Init.
        each.Prepare();
        const bool rewarded = each.Kind == AdKind::Rewarded;
        rewarded ? Sdk->LoadRewardedVideo() : Sdk->LoadInterstitial();
        // Longer than the default load latency of 1 s.
        Driver().Advance(1.1);
        EXPECT_THAT(Events->Take(), ElementsAre(each.Expected));
        const bool ready = rewarded ? Sdk->IsRewardedVideoAvailable() : Sdk->IsInterstitialReady();
        // The text "Ready" occurs only in the two filled cases, so this also checks that a failed
        // load leaves no ad behind.
        EXPECT_EQ(ready, each.Expected.find("Ready") != std::string::npos);
    }
}

TEST_F(SandboxLevelPlaySdkTest, ALoadBeforeInitFailsAndOneDuringInitWaitsForIt) {
    Sdk->LoadInterstitial();
    Sdk->LoadBanner(BannerSize::Standard(), BannerPosition::Top);
    // A refused load answers with the next frame, without the usual latency, and in the order of
    // the calls.
    Driver().Step();
    EXPECT_THAT(Events->Take(),
                ElementsAre("InterstitialLoadFailed 601 LoadInterstitial was called before Init: "
                            "the SDK is not initialised",
                            "BannerLoadFailed 601 LoadBanner was called before Init: the SDK is "
                            "not initialised"));
    EXPECT_TRUE(Stage().Views().empty());

    // Answered a load latency (1 s) after the initialisation (0.3 s) completes.
    Sdk->Init("app-key");
    Sdk->LoadRewardedVideo();
    // 0.3 s for the initialisation plus 1 s for the load makes 1.3 s. InitCompleted comes on the
    // way and is passed over by the search.
    EXPECT_NEAR(SecondsUntilEvent("RewardedReady"), 1.3, 0.02);
    EXPECT_TRUE(Sdk->IsRewardedVideoAvailable());

    // Without an app key the initialisation fails, and so does every load.
    Fresh();
    Sdk->Init("");
    // Called while the initialisation is still pending, so it waits and then shares its failure.
    // No InitCompleted entry appears in the list checked below.
    Sdk->LoadInterstitial();
    Driver().Advance(0.5);
    EXPECT_THAT(Events->Take(),
                ElementsAre("InterstitialLoadFailed 601 LoadInterstitial failed: the SDK's "
                            "initialisation failed"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "initialisation failed: the app key is empty"));
}

TEST_F(SandboxLevelPlaySdkTest, EveryEventComesFromTheNetworkThread) {
    Initialised();
    Sdk->LoadInterstitial();
    Sdk->LoadBanner(BannerSize::Standard(), BannerPosition::Top);
    // Both loads were asked for at the same moment, so one wait covers them, and they answer in
    // the order of the calls.
    Driver().Advance(1.1);
    Sdk->ShowInterstitial();
    Driver().Step();
    Stage().CloseTop();
    Driver().Step();

    EXPECT_THAT(
        Events->Take(),
        ElementsAre("InterstitialReady", "BannerLoaded", "Impression banner", "InterstitialOpened",
                    "InterstitialShowSucceeded", "Impression interstitial", "InterstitialClosed"));
    const std::vector<std::thread::id> threads = Events->Threads();
    // Seven entries are listed above, and the InitCompleted that Initialised() took out left its
    // thread id behind: 7 + 1 = 8.
    ASSERT_EQ(threads.size(), 8u);
    for (std::thread::id thread : threads) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(SandboxLevelPlaySdkTest, AShowPresentsAtOnceAndSpendsTheAd) {
    Initialised();
    Sdk->LoadInterstitial();
    Driver().Advance(1.1);
    Events->Take();

    Sdk->ShowInterstitial();
    // Checked without a step in between: the ad is on the stage when the call returns, while its
    // events wait for the next frame.
    ASSERT_NE(Stage().Top(), nullptr);
    EXPECT_EQ(Stage().Top()->Ad.Network, "levelplay");
    // The ad is spent when the show starts, not when it closes.
    EXPECT_FALSE(Sdk->IsInterstitialReady());
    EXPECT_TRUE(Sdk->ClickAd());
    Driver().Step();
    EXPECT_THAT(Events->Take(), ElementsAre("InterstitialOpened", "InterstitialShowSucceeded",
                                            "Impression interstitial", "InterstitialClicked"));
    Stage().CloseTop();
    Driver().Step();
    Events->Take();

    // Spent: a second show presents nothing and fails 0.1 s later.
    Sdk->ShowInterstitial();
    EXPECT_EQ(Stage().Top(), nullptr);
    EXPECT_NEAR(SecondsUntilEvent("InterstitialShowFailed 602"), 0.1, 0.02);

    // A show the policy fails presents nothing, answers the show error and spends the ad.
    Sdk->LoadInterstitial();
    Driver().Advance(1.1);
    Events->Take();
    // Applies to the show that follows. The load itself succeeds, so an ad is there to be lost.
    Sdk->FailNextShow(AdKind::Interstitial);
    Sdk->ShowInterstitial();
    EXPECT_EQ(Stage().Top(), nullptr);
    EXPECT_FALSE(Sdk->IsInterstitialReady());
    // Covers the 0.1 s after which a failed show reports its error.
    Driver().Advance(0.15);
    EXPECT_THAT(Events->Take(), ElementsAre("InterstitialShowFailed 1 The ad could not be shown."));
}

TEST_F(SandboxLevelPlaySdkTest, ARewardComesAtTheEndButNotWhenClosedEarly) {
    Set("rewarded", "duration", 2);
    Set("rewarded", "rewardName", "Coins");
    Set("rewarded", "rewardAmount", 10);
    Initialised();
    Sdk->LoadRewardedVideo();
    Driver().Advance(1.1);
    Events->Take();

    Sdk->ShowRewardedVideo();
    ASSERT_NE(Stage().Top(), nullptr);
    EXPECT_EQ(Stage().Top()->Ad.RewardLine, "Reward: 10 Coins");
    // Runs past the 2 s duration. The ad then pays its reward and closes by itself, since nothing
    // here calls CloseTop().
    Driver().Advance(2.1);
    EXPECT_THAT(Events->Take(), ElementsAre("RewardedOpened", "Impression rewarded_video",
                                            "RewardedRewarded 10 Coins", "RewardedClosed"));

    Sdk->LoadRewardedVideo();
    Driver().Advance(1.1);
    Sdk->ShowRewardedVideo();
    Driver().Step();
    // Drops the opened and impression entries, so that only what follows the early close is
    // checked.
    Events->Take();
    Stage().CloseTop();
    // Waits out the full duration again, to show that no reward follows once the ad has been
    // closed.
    Driver().Advance(2.1);
    EXPECT_THAT(Events->Take(), ElementsAre("RewardedClosed"));
}

TEST_F(SandboxLevelPlaySdkTest, TheBannerIsOnTheStageAtItsSizeAndPositionUntilDestroyed) {
    struct Case {
        BannerSize Size;
        BannerPosition Position;
        int Width;
        int Height;
        Sdks::ViewPosition Where;
    };
    // Full width means the screen's width in points, at 160 to the inch: 1920 * 160 / 420 = 731.4,
    // cut to 731. The height stays at the 50 of the smart size.
    BannerSize fullWidth = BannerSize::Smart();
    fullWidth.Adaptive = true;
    fullWidth.CustomWidth = BannerSize::FullWidth;
    // The default device: 1920 by 1080 pixels at 420 dpi, 731 by 411 points.
    const std::vector<Case> cases = {
        {BannerSize::Standard(), BannerPosition::Top, 320, 50, Sdks::ViewPosition::Top},
        {BannerSize::Custom(468, 90), BannerPosition::Bottom, 468, 90, Sdks::ViewPosition::Bottom},
        {BannerSize::Smart(), BannerPosition::Top, 320, 50, Sdks::ViewPosition::Top},
        {fullWidth, BannerPosition::Top, 731, 50, Sdks::ViewPosition::Top},
    };
    Initialised();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Width);
        // Nothing destroys the banner between the cases, so the load itself has to replace the one
        // before.
        Sdk->LoadBanner(each.Size, each.Position);
        // One banner at a time, on the stage from the call, on screen once loaded.
        ASSERT_EQ(Stage().Views().size(), 1u);
        Sdks::SandboxAdStage::ViewState view = Stage().Views().front();
        EXPECT_EQ(view.Network, "levelplay");
        EXPECT_EQ(view.Width, each.Width);
        EXPECT_EQ(view.Height, each.Height);
        EXPECT_EQ(view.Position, each.Where);
        // The view is reserved at its full size right away, but holds no ad until the load is
        // answered.
        EXPECT_FALSE(view.OnScreen());
        Driver().Advance(1.1);
        EXPECT_EQ(Stage().OnScreen("levelplay").size(), 1u);
        EXPECT_THAT(Events->Take(), ElementsAre("BannerLoaded", "Impression banner"));
    }

    // With false the click opens a screen inside the app, which is presented and dismissed again;
    // with true it leaves the application.
    EXPECT_TRUE(Sdk->ClickBanner(false));
    EXPECT_TRUE(Sdk->ClickBanner(true));
    Driver().Step();
    EXPECT_THAT(Events->Take(),
                ElementsAre("BannerClicked", "BannerScreenPresented", "BannerScreenDismissed",
                            "BannerClicked", "BannerLeftApplication"));

    // A banner destroyed before its answer answers nothing.
    Sdk->LoadBanner(BannerSize::Standard(), BannerPosition::Top);
    Sdk->DestroyBanner();
    EXPECT_TRUE(Stage().Views().empty());
    Driver().Advance(1.1);
    EXPECT_TRUE(Events->Take().empty());
    // Without a banner there is nothing to click, and the call returns false.
    EXPECT_FALSE(Sdk->ClickBanner(false));
}

TEST_F(SandboxLevelPlaySdkTest, ABannerRefreshesWhileItLives) {
    Set("banner", "refresh", 2);
    Initialised();
    Sdk->LoadBanner(BannerSize::Standard(), BannerPosition::Top);
    EXPECT_NEAR(SecondsUntilEvent("BannerLoaded"), 1.0, 0.02);
    // The next ad is asked for 2 s after the answer and comes a latency later (each step on a
    // frame of its own).
    EXPECT_NEAR(SecondsUntilEvent("BannerLoaded"), 3.0, 0.05);

    // A refresh that fails reports it and leaves the last ad on screen.
    Sdk->ForceNextLoad(AdKind::Banner, LoadOutcome::NoFill());
    EXPECT_NEAR(SecondsUntilEvent("BannerLoadFailed 3 No fill."), 3.0, 0.05);
    EXPECT_EQ(Stage().OnScreen("levelplay").size(), 1u);

    Sdk->DestroyBanner();
    // Time enough for two more refreshes of 3 s each, had the banner still been alive.
    Driver().Advance(6);
    EXPECT_TRUE(Events->Take().empty());
    // The first load, the refresh that filled and the one that failed make 3, so a failed refresh
    // counts as a request and a destroyed banner asks for nothing.
    EXPECT_EQ(Sdk->LoadRequests(AdKind::Banner), 3u);
}

TEST_F(SandboxLevelPlaySdkTest, TheSameSeedPlaysTheSameSession) {
    auto session = [this] {
        // Each session starts from a new run, so that the random draws begin again at the same
        // place and the two strings can be compared.
        Fresh();
        Set("interstitial", "fill", 0.5);
        Initialised();
        std::string outcomes;
        for (int i = 0; i < 24; ++i) {
            Sdk->LoadInterstitial();
            Driver().Advance(1.1);
            outcomes += Sdk->IsInterstitialReady() ? '1' : '0';
            // Also called when the load had no fill. That show fails and closing finds no ad,
            // while a filled one is spent, so each round starts without an ad.
            Sdk->ShowInterstitial();
            // Lets the error of a failed show, due after 0.1 s, arrive within its own round.
            Driver().Advance(0.2);
            Stage().CloseTop();
        }
        return outcomes;
    };
    const std::string first = session();
    // Both outcomes must occur at a fill of 0.5, or two equal strings would prove nothing about
    // the draws.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_EQ(session(), first);
}

TEST_F(SandboxLevelPlaySdkTest, TheIntegrationCheckTheTestSuiteMetadataAndPauseAreKept) {
    // Without the metadata the test suite does not open.
    Sdk->LaunchTestSuite();
    EXPECT_EQ(Driver().Presenter().TopOpen({Engine::OverlayKind::Message}), nullptr);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning, "\"is_test_suite\""));

    Sdk->SetMetaData("is_test_suite", "enable");
    // Works before Init as well: it writes its findings to the log, among them that no app key has
    // been set.
    Sdk->ValidateIntegration();
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Info, "no app key set yet"));
    EXPECT_TRUE(
        Driver().Log().Contains(Engine::LogLevel::Info, "metadata \"is_test_suite\" = \"enable\""));
    Sdk->Init("app-key");
    Sdk->SetPauseGame(true);
    EXPECT_TRUE(Sdk->PausesGame());
    EXPECT_EQ(Sdk->MetaData("is_test_suite"), "enable");
    // The pause setting is stored and also traced, so that a session's record shows when it was
    // changed.
    EXPECT_THAT(Traced("SetPauseGame"), ElementsAre(HasSubstr("\"pause\":true")));

    Sdk->LaunchTestSuite();
    const Engine::HeadlessPresenter::Shown* suite =
        Driver().Presenter().TopOpen({Engine::OverlayKind::Message});
    ASSERT_NE(suite, nullptr);
    EXPECT_THAT(suite->Content.Buttons, ElementsAre("OK"));
    EXPECT_THAT(suite->Content.Text, HasSubstr("App key: set"));
    Driver().Presenter().Answer(suite->Id, 0);
    // The refused launch at the start is traced too, which makes 2. Only the suite that opened can
    // close, and its closing is traced within Answer(), with no step needed.
    EXPECT_EQ(Traced("LaunchTestSuite").size(), 2u);
    EXPECT_EQ(Traced("TestSuiteClosed").size(), 1u);
}

}  // namespace
}  // namespace AdsTests
