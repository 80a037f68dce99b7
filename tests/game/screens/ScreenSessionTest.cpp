#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/core/SceneLoadingManager.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/support/SettingsPanel.h"

namespace GameTests {
namespace {

using ::testing::IsSupersetOf;

// The screens over the whole ads package as the game starts it, with the sandbox networks of the
// game's own profile answering.
class ScreenSessionTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Options.WholeAdsPackage = true;
        Options.OwnLoaderAndAds = false;
    }

    // Builds the chapter's stage and settings panel into the scene just entered, and puts a
    // costume on the first slot.
    void EnterStage() {
        BuildStage();
        Settings = BuildSettingsPanel(*Canvas, 3,
                                      Runtime().GetResources().Load<Engine::AudioClip>("Click"));
        Driver().Step();
        DragIconToSlot(0, 0);
        Driver().Advance(1);
        EXPECT_TRUE(Slots[0].Dabu->isEquipped);
    }

    Sdks::SandboxAdStage& AdStage() { return Sdks::SandboxAdStage::For(Runtime()); }
    // Steps until the scene is active, closing every full-screen ad that comes up meanwhile, as
    // a player who wants to get on would.
    bool ReachClosingAds(const std::string& scene, double seconds) {
        const double until = Runtime().GetTime().UnscaledTimeSinceStart() + seconds;
        while (ActiveScene() != scene && Runtime().GetTime().UnscaledTimeSinceStart() < until) {
            while (AdStage().CloseTop()) {
            }
            Driver().Step();
        }
        while (AdStage().CloseTop()) {
        }
        Driver().Step();
        return ActiveScene() == scene;
    }
    // Requests the facade passed on to a network: show calls of full-screen ads of these
    // formats, whatever the network then made of them.
    size_t ShowCalls(std::vector<std::string> formats) {
        size_t count = 0;
        for (const auto& record : Driver().TraceRecords().OfKind("ad")) {
            const std::string what = record.Fields.value("what", std::string());
            const std::string format = record.Fields.value("format", std::string());
            count += what.rfind("Show", 0) == 0 &&
                     std::find(formats.begin(), formats.end(), format) != formats.end();
        }
        return count;
    }
    size_t Count(const std::string& event) {
        std::vector<std::string> events = Events();
        return static_cast<size_t>(std::count(events.begin(), events.end(), event));
    }
    // Steps until the condition holds, at most `seconds` of real time; whether it came.
    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        const double until = Runtime().GetTime().UnscaledTimeSinceStart() + seconds;
        while (!condition() && Runtime().GetTime().UnscaledTimeSinceStart() < until) {
            Driver().Step();
        }
        return condition();
    }
    size_t InterstitialAnswers() { return ShowCalls({"interstitial"}) + Count("Inter_Failed"); }
    size_t RewardedAnswers() {
        return ShowCalls({"rewarded", "rewardedInterstitial"}) + Count("Rewarded_Failed");
    }
    // What the log holds beyond information lines, apart from the countdown lookups of screens
    // that carry no countdown (every ad request asks for one).
    SettingsPanelParts Settings;

    std::vector<std::string> Problems() {
        std::vector<std::string> problems;
        for (const auto& line : Driver().Log().Lines()) {
            if (line.Level != Engine::LogLevel::Info &&
                line.Text != GlimmoEncore::SceneLoadingManager::NO_INSTANCE_FOUND_ERROR &&
                line.Text.rfind("  (the GlimmoEncore.WatchAdController asked for", 0) != 0) {
                problems.push_back(line.Text);
            }
        }
        return problems;
    }
};

TEST_F(ScreenSessionTest, APlayerGoesFromTheInitScreenIntoAChapterBackToTheChaptersAndHome) {
    StartGame();
    ASSERT_TRUE(ReachClosingAds("MainStartScreen", 30));
    // 11 s of game time from the init screen's first frame.
    EXPECT_NEAR(LoadStartedAt("MainStartScreen"), 11, 2.0 / 60);

    size_t answers = InterstitialAnswers();
    Press("Canvas/PlayButton");
    EXPECT_TRUE(StepUntil([&] { return InterstitialAnswers() > answers; }, 1))
        << "play asks for an interstitial";
    ASSERT_TRUE(ReachClosingAds("ChapterSelection", 8));

    answers = InterstitialAnswers();
    Press("Canvas/Chapter1");
    EXPECT_TRUE(StepUntil([&] { return InterstitialAnswers() > answers; }, 1));

    ASSERT_TRUE(ReachClosingAds("Gameplay", 8));

    // The chapter's stage, with the loader and the ads package the screens brought along, and
    // its settings panel: mode selection leads back to the chapters.
    EnterStage();
    Press("Canvas/Settings/SettingsButton");

    Press("Canvas/Settings/SettingsPanel/ModeSelection");

    ASSERT_TRUE(ReachClosingAds("ChapterSelection", 8));
    EXPECT_EQ(Count("ChapterSelection"), 1u);

    // Into the chapter again, and home from its settings.
    Press("Canvas/Chapter1");
    ASSERT_TRUE(ReachClosingAds("Gameplay", 8));
    EnterStage();
    Press("Canvas/Settings/SettingsButton");
    Press("Canvas/Settings/SettingsPanel/Home");
    ASSERT_TRUE(ReachClosingAds("MainStartScreen", 8));

    EXPECT_EQ(Count("MainMenu"), 2u);
    EXPECT_EQ(Count("GamePlay_Mode1"), 2u);
    EXPECT_THAT(Events(), IsSupersetOf({"HomeVisit_Mode1"}));
    EXPECT_EQ(Runtime().GetTime().TimeScale(), 1);
    EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

TEST_F(ScreenSessionTest, RateUsAndPrivacyClickAndOpenTheStorePageAndThePolicy) {
    StartGame();
    ASSERT_TRUE(ReachClosingAds("MainStartScreen", 30));
    struct Case {
        const char* Button;
        const char* Address;  // the start of what opens
    };
    for (Case c : {Case{"Canvas/RateUsButton",
                        "https://play.google.com/store/apps/details?id=com.glimmo.encore"},
                   Case{"Canvas/PrivacyButton", "https://glimmo.example/privacy"}}) {
        SCOPED_TRACE(c.Button);
        const size_t clicks = Clicks();
        const size_t opened = Driver().TraceRecords().OfKind("url").size();
        Press(c.Button);
        Driver().StepFrames(5);
        EXPECT_EQ(Clicks(), clicks + 1);
        auto urls = Driver().TraceRecords().OfKind("url");
        ASSERT_EQ(urls.size(), opened + 1);
        EXPECT_EQ(urls.back().Fields.value("url", std::string()).rfind(c.Address, 0), 0u)
            << urls.back().Fields.dump();
    }
    EXPECT_EQ(ActiveScene(), "MainStartScreen");
}

// What the rewarded ad of a chapter button does: nobody fills it, the player closes it at once,
// or it plays to its end.
enum class RewardedOutcome { NothingFills, ClosedAtOnce, PlaysToItsEnd };

const char* OutcomeName(RewardedOutcome outcome) {
    switch (outcome) {
        case RewardedOutcome::NothingFills:
            return "NothingFills";
        case RewardedOutcome::ClosedAtOnce:
            return "ClosedAtOnce";
        case RewardedOutcome::PlaysToItsEnd:
            return "PlaysToItsEnd";
    }
    return "?";
}

void PrintTo(RewardedOutcome outcome, std::ostream* out) {
    *out << OutcomeName(outcome);
}

class RewardedChapterTest : public ScreenSessionTest,
                            public ::testing::WithParamInterface<RewardedOutcome> {};

TEST_P(RewardedChapterTest, TheChapterOpensWhateverTheAdDoes) {
    // Nothing fills, or every rewarded ad that fills also shows.
    auto& profile = Sdks::SandboxProfile::For(Runtime());
    for (const char* network : {"admob", "levelplay", "max"}) {
        for (const char* kind : {"rewarded", "rewardedInterstitial"}) {
            if (GetParam() == RewardedOutcome::NothingFills) {
                profile.Set(network, kind, "fill", 0);
            } else {
                profile.Set(network, kind, "showFailure", 0);
            }
        }
    }
    StartGame();
    ASSERT_TRUE(ReachClosingAds("MainStartScreen", 30));
    Press("Canvas/PlayButton");
    ASSERT_TRUE(ReachClosingAds("ChapterSelection", 8));
    Driver().Advance(3);  // the preload pass after the closed ads

    const size_t answers = RewardedAnswers();
    Press("Canvas/Chapter2");
    Driver().Step();

    EXPECT_EQ(RewardedAnswers(), answers + 1);
    if (GetParam() == RewardedOutcome::NothingFills) {
        EXPECT_EQ(Count("Rewarded_Failed"), 1u);
    } else {
        ASSERT_TRUE(StepUntil([&] { return AdStage().Top() != nullptr; }, 1));
        if (GetParam() == RewardedOutcome::ClosedAtOnce) {
            AdStage().CloseTop();
        }
    }
    // An ad left to play keeps its place on screen while the chapter loads beneath it.
    const double until = Runtime().GetTime().UnscaledTimeSinceStart() + 8;
    while (ActiveScene() != "Gameplay" && Runtime().GetTime().UnscaledTimeSinceStart() < until) {
        Driver().Step();
    }
    EXPECT_EQ(ActiveScene(), "Gameplay");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedChapterTest,
                         ::testing::Values(RewardedOutcome::NothingFills,
                                           RewardedOutcome::ClosedAtOnce,
                                           RewardedOutcome::PlaysToItsEnd),
                         [](const ::testing::TestParamInfo<RewardedOutcome>& outcome) {
                             return std::string(OutcomeName(outcome.param));
                         });

}  // namespace
}  // namespace GameTests
