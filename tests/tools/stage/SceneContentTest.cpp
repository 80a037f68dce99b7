/*
 * Loads the game's scenes one by one through the content fixture and checks that they start
 * without logged problems and hold the objects addressed by path. The scene names are three fixed
 * ones plus the one named by each chapter recipe, and the expected paths are chosen by scene name.
 * A second test plays on from Init and times the load of the start screen from the trace.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/stage/StageContentFixture.h"

namespace StageTests {
namespace {

using ::testing::IsEmpty;

class SceneContentTest : public StageContentFixture {};

// What scripts and tests address in each scene, beside what every scene of its kind has.
std::vector<std::string> ContractPaths(const std::string& scene) {
    if (scene == "Init") {
        return {"InitScreen", "Main Camera", "SceneLoader", "SceneLoader/LoadPanel"};
    }
    if (scene == "MainStartScreen") {
        return {"Canvas/PlayButton", "Canvas/RateUsButton", "Canvas/PrivacyButton"};
    }
    if (scene == "ChapterSelection") {
        return {"Canvas/Chapter1", "Canvas/Chapter2", "Canvas/Chapter3",
                "Canvas/Chapter4", "Canvas/Chapter5", "Canvas/Home"};
    }
    // A name not matched above is taken for a chapter scene. Its list comes to 45 paths: 10 fixed
    // ones, 4 for each of the 6 slots and 11 tray icons.
    std::vector<std::string> paths = {"Main Camera",
                                      "Background",
                                      "Canvas/TopBar/SettingsButton",
                                      "Canvas/TopBar/WatchAd/TimerPanel/TimerText",
                                      "Canvas/SettingsPanel/Close",
                                      "Canvas/SettingsPanel/Home",
                                      "Canvas/SettingsPanel/ModeSelection",
                                      "Canvas/SettingsPanel/Reset",
                                      "Canvas/SettingsPanel/DarkModeOn",
                                      "Canvas/SettingsPanel/DarkModeOff"};
    for (int k = 0; k < 6; ++k) {
        const std::string slot = "Stage/Slot" + std::to_string(k);
        const std::string panel = "Canvas/Panels/Panel" + std::to_string(k);
        paths.insert(paths.end(), {slot + "/Visual", panel + "/Cancel", panel + "/MuteOthers",
                                   panel + "/MuteCurrent"});
    }
    for (int k = 0; k < 11; ++k) {
        paths.push_back("Canvas/Tray/Icon" + std::to_string(k));
    }
    return paths;
}

std::vector<std::string> Scenes() {
    std::vector<std::string> scenes = {"Init", "MainStartScreen", "ChapterSelection"};
    for (const auto& recipe : StageContentFixture::ChapterRecipes()) {
        scenes.push_back(recipe["scene"].get<std::string>());
    }
    return scenes;
}

TEST_F(SceneContentTest, EverySceneLoadsWithoutAProblemAndHoldsWhatScriptsAddress) {
    const std::vector<std::string> scenes = Scenes();
    // Three fixed names and five chapter recipes. Without this check a lost recipe would just
    // shorten the loop below and go unnoticed.
    ASSERT_EQ(scenes.size(), 8u);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        Restart();
        StartAt(scene);
        // Long enough for every start hook, the entrances and the ads tree to have run.
        Play(2);
        EXPECT_EQ(ActiveScene(), scene);
        EXPECT_THAT(Problems(), IsEmpty());
        for (const std::string& path : ContractPaths(scene)) {
            // Asks the world directly, since Object would add a failure of its own for a missing
            // path. As an expectation it lets one run list all the missing paths.
            EXPECT_NE(World().FindObject(path), nullptr) << path;
        }
    }
}

TEST_F(SceneContentTest, TheInitScreenOpensTheStartScreenElevenSecondsIn) {
    StartAt("Init");
    // Half a second before the expected load Init must still be active; the wait after it then
    // reaches to about 13.5 seconds.
    Play(10.5);
    EXPECT_EQ(ActiveScene(), "Init");
    ASSERT_TRUE(PlayUntilActive("MainStartScreen", 3));
    // Stays at -1 when no scene record carries the name, which fails the check at the end.
    double loadedAt = -1;
    for (const auto& record : Driver().TraceRecords().OfKind("scene")) {
        if (record.Fields.value("name", "") == "MainStartScreen") {
            loadedAt = record.Stamp.GameTime;
            break;
        }
    }
    EXPECT_NEAR(loadedAt, 11, 0.1);
}

}  // namespace
}  // namespace StageTests
