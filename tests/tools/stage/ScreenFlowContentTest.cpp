#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LoadProgress.h"
#include "tests/tools/stage/StageContentFixture.h"

namespace StageTests {
namespace {

class ScreenFlowContentTest : public StageContentFixture {
protected:
    std::string TextAt(const std::string& path) {
        Engine::GameObject* object = Object(path);
        auto* text = object ? object->GetComponent<Engine::Text>() : nullptr;
        return text ? text->GetText() : "(no text)";
    }
};

// Every card carries its chapter's title and opens its scene through the loader, after an
// interstitial (1 to 3) or a rewarded ad (4 and 5); Home leads back to the start screen.
TEST_F(ScreenFlowContentTest, TheChapterCardsOpenTheirChapters) {
    StartGame();
    const auto recipes = ChapterRecipes();
    for (size_t k = 0; k < recipes.size(); ++k) {
        const std::string card = "Canvas/Chapter" + std::to_string(k + 1);
        const std::string scene = recipes[k]["scene"];
        SCOPED_TRACE(card);
        ASSERT_TRUE(Driver().LoadScene("ChapterSelection"));
        Driver().Step();
        EXPECT_EQ(TextAt(card + "/Caption/Title"), recipes[k]["title"].get<std::string>());
        EXPECT_EQ(World().FindObject(card + "/VideoIcon") != nullptr, k >= 3);
        Press(card);
        EXPECT_TRUE(PlayUntilActive(scene, 8)) << "still in " << ActiveScene();
    }
    ASSERT_TRUE(Driver().LoadScene("ChapterSelection"));
    Driver().Step();
    Press("Canvas/Home");
    EXPECT_TRUE(PlayUntilActive("MainStartScreen", 8)) << "still in " << ActiveScene();
}

// From the start screen's play button to chapter selection the loading panel's bar rises from
// nothing, through the loader's wait, to 100% once the next scene is in.
TEST_F(ScreenFlowContentTest, TheLoadingPanelShowsTheLoadRisingToItsEnd) {
    StartGame();
    ASSERT_TRUE(PlayUntilActive("MainStartScreen", 8));
    Engine::GameObject* panel = Object("SceneLoader/LoadPanel");
    ASSERT_NE(panel, nullptr);
    auto* progress = panel->GetComponent<GlimmoEncore::LoadProgress>();
    ASSERT_NE(progress, nullptr);
    ASSERT_FALSE(panel->ActiveInHierarchy());

    Press("Canvas/PlayButton");
    std::vector<float> shown;
    std::string lastLabel;
    float fillWidth = -1;
    PlayUntil(
        [&] {
            if (panel->ActiveInHierarchy()) {
                shown.push_back(progress->Progress());
                lastLabel = TextAt("SceneLoader/LoadPanel/Label");
                fillWidth = progress->fill->AnchorMax().X;
            }
            return ActiveScene() == "ChapterSelection" && !panel->ActiveInHierarchy();
        },
        8);
    ASSERT_EQ(ActiveScene(), "ChapterSelection");
    ASSERT_GT(shown.size(), 60u);
    EXPECT_LT(shown.front(), 0.05f);
    for (size_t i = 1; i < shown.size(); ++i) {
        ASSERT_GE(shown[i], shown[i - 1]) << "frame " << i;
    }
    // Half way through the wait the bar is about half way too.
    EXPECT_NEAR(shown[shown.size() / 2], 0.45f, 0.1f);
    EXPECT_FLOAT_EQ(shown.back(), 1.0f);
    EXPECT_FLOAT_EQ(fillWidth, 1.0f);
    EXPECT_EQ(lastLabel, "Loading 100%");
}

}  // namespace
}  // namespace StageTests
