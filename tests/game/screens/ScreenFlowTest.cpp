#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/SceneLoadingManager.h"
#include "tests/game/screens/ScreensFixture.h"

namespace GameTests {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The screens over a facade with no network behind it: every request is counted by the
// facade's failure line, so the tests see exactly which requests each press makes.
class ScreenFlowTest : public ScreensFixture {
protected:
    double GameTime() { return Runtime().GetTime().TimeSinceStart(); }
    size_t SingletonErrors() {
        size_t count = 0;
        for (const auto& line : Driver().Log().Lines()) {
            count += line.Level == Engine::LogLevel::Error &&
                     line.Text == GlimmoEncore::SceneLoadingManager::NO_INSTANCE_FOUND_ERROR;
        }
        return count;
    }
    // A few frames, so what was started is heard in the mix.
    void Settle() { Driver().StepFrames(5); }

    // From chapter selection, the button asks for its ads and opens "Gameplay" 5 s later.
    void ExpectChapterOpens(const char* button, size_t interstitials, size_t rewarded) {
        StartGame();
        Driver().Step();  // the loader starts and stays for the scenes it loads
        ASSERT_TRUE(Driver().LoadScene("ChapterSelection"));
        Driver().Step();
        const size_t clicks = Clicks();
        Press(button);
        const double pressedAt = GameTime();
        EXPECT_EQ(InterstitialRequests(), interstitials);
        EXPECT_EQ(RewardedRequests(), rewarded);
        EXPECT_TRUE(PanelShown());
        ASSERT_TRUE(StepUntilActive("Gameplay", 6));
        EXPECT_NEAR(LoadStartedAt("Gameplay", pressedAt) - pressedAt, 5, 1.0 / 60);
        Settle();
        EXPECT_EQ(Clicks(), clicks + 1);
    }
};

TEST_F(ScreenFlowTest, TheInitScreenOpensTheStartScreenAfterElevenSecondsOfGameTimeWithNoPanel) {
    StartGame();
    // Half speed: the wait is in game time, so it takes 22 s of real time.
    Runtime().GetTime().SetTimeScale(0.5f);
    bool panelSeen = false;
    // The start screen is read and built during the wait, not in the frame that shows it.
    bool prefetchSeen = false;
    while (LoadStartedAt("MainStartScreen") < 0 && GameTime() < 12) {
        Driver().Step();
        panelSeen = panelSeen || PanelShown();
        prefetchSeen = prefetchSeen || Runtime().Scenes().Prefetching() == "MainStartScreen";
    }
    EXPECT_TRUE(prefetchSeen);
    EXPECT_NEAR(LoadStartedAt("MainStartScreen"), 11, 1.0 / 60);
    EXPECT_NEAR(Runtime().GetTime().UnscaledTimeSinceStart(), 22, 2.0 / 60);
    // Entering the start screen puts the time scale back to 1, whatever it was.
    Runtime().GetTime().SetTimeScale(0);
    ASSERT_TRUE(StepUntilActive("MainStartScreen", 1));
    Driver().Step();
    EXPECT_FALSE(panelSeen || PanelShown());
    EXPECT_EQ(Runtime().GetTime().TimeScale(), 1);
    EXPECT_THAT(Events(), ElementsAre("MainMenu"));
}

TEST_F(ScreenFlowTest,
       PlayRequestsAnInterstitialShowsThePanelAndLoadsChapterSelectionFiveSecondsLater) {
    StartGame();
    ASSERT_TRUE(StepUntilActive("MainStartScreen", 12));
    Driver().Step();
    const size_t requests = InterstitialRequests();
    const size_t clicks = Clicks();
    Press("Canvas/PlayButton");
    const double pressedAt = GameTime();
    EXPECT_EQ(InterstitialRequests(), requests + 1);
    EXPECT_TRUE(PanelShown()) << "at once";
    bool panelStayed = true;
    while (ActiveScene() != "ChapterSelection" && GameTime() < pressedAt + 6) {
        Driver().Step();
        panelStayed = panelStayed && PanelShown();
    }
    EXPECT_TRUE(panelStayed) << "the panel shows until the load completes";
    EXPECT_EQ(ActiveScene(), "ChapterSelection");
    EXPECT_NEAR(LoadStartedAt("ChapterSelection") - pressedAt, 5, 1.0 / 60);
    Driver().Step();
    EXPECT_FALSE(PanelShown()) << "hidden once the new scene is in";
    Settle();
    EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(ScreenFlowTest, TwoPressesOfPlayLoadChapterSelectionTwice) {
    StartGame();
    ASSERT_TRUE(StepUntilActive("MainStartScreen", 12));
    Driver().Step();
    Press("Canvas/PlayButton");
    Driver().Advance(1);
    // The loading panel now covers the screen, so the second press comes from the button
    // itself, as a script's click would.
    World().FindObject("Canvas/PlayButton")->GetComponent<Engine::Button>()->Press();
    Driver().Advance(7);
    std::vector<std::string> loads;
    for (const std::string& record : SceneRecords()) {
        if (record == "loaded ChapterSelection") {
            loads.push_back(record);
        }
    }
    EXPECT_EQ(loads.size(), 2u);
    EXPECT_FALSE(PanelShown());
}

TEST_F(ScreenFlowTest, AStartScreenWithOnlyItsPlayButtonAndNoLoaderStillAsksAndClicks) {
    Content.Write("scenes/MainStartScreen.scene.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"name": "PlayButton", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
             "pivot": [0.5, 0.5], "sizeDelta": [300, 120], "anchoredPosition": [960, 600]},
            {"type": "Image"}, {"type": "Button"}]}]},
        {"name": "Menu", "components": [{"type": "GlimmoEncore.MainStartScreen",
            "clickSound": "Click", "playButton": "Canvas/PlayButton"}]}]})");
    StartServices();
    ASSERT_TRUE(Driver().LoadScene("MainStartScreen"));
    Driver().Step();
    const size_t errors = SingletonErrors();
    Press("Canvas/PlayButton");
    Driver().Advance(6);
    EXPECT_EQ(InterstitialRequests(), 1u);
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_GT(SingletonErrors(), errors) << "the missing loader is reported";
    EXPECT_THAT(SceneRecords(), Not(Contains("load ChapterSelection")));
    EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(ScreenFlowTest, AChapterButtonWithAnAdAsksForAnInterstitialAndOpensTheChapter) {
    ExpectChapterOpens("Canvas/Chapter1", /*interstitials=*/1, /*rewarded=*/0);
}

TEST_F(ScreenFlowTest, AChapterButtonWithARewardedAdAsksForOneAndOpensTheChapter) {
    ExpectChapterOpens("Canvas/Chapter2", /*interstitials=*/0, /*rewarded=*/1);
}

TEST_F(ScreenFlowTest, AChapterButtonWithNoLoaderAsksForItsAdButNeitherLoadsNorClicks) {
    StartServices();
    ASSERT_TRUE(Driver().LoadScene("ChapterSelection"));
    Driver().Step();
    Press("Canvas/Chapter1");
    Driver().Advance(6);
    EXPECT_EQ(InterstitialRequests(), 1u);
    EXPECT_GE(SingletonErrors(), 1u);
    EXPECT_EQ(Clicks(), 0u);
    EXPECT_EQ(ActiveScene(), "ChapterSelection");
}

}  // namespace
}  // namespace GameTests
