/*
 * Takes a scene loader through whole scene changes and checks when its panel shows, when the new
 * scene becomes active, and what is left when requests overlap or fail. SetUp writes three scenes
 * of one object each and makes Gameplay active. A test then makes the loader, calls LoadScene and
 * advances simulated time. Results are read from the active scene's name, the panel and the trace
 * records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/core/SceneLoadingManager.h"
#include "tests/game/support/GameFixture.h"

namespace GameTests {
namespace {

using GlimmoEncore::SceneLoadingManager;

// A loader with its panel in a first scene, and two scenes it can load.
class SceneLoadingManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        for (const char* name : {"Gameplay", "ChapterSelection", "MainStartScreen"}) {
            Content.Write("scenes/" + std::string(name) + ".scene.json",
                          R"({"objects": [{"name": ")" + std::string(name) + R"("}]})");
        }
        ASSERT_TRUE(Driver().LoadScene("Gameplay"));
    }

    // The panel has to be assigned before the step, because by the end of it the loader has hidden
    // its panel, or logged a warning if it has none.
    SceneLoadingManager& MakeLoader(bool withPanel = true) {
        Engine::GameObject& object = Engine::CreateGameObject("SceneLoader");
        auto& loader = object.AddComponent<SceneLoadingManager>();
        if (withPanel) {
            loader.loadPanel = Engine::CreateGameObject("LoadPanel", &object);
        }
        Driver().Step();
        return loader;
    }

    std::string ActiveScene() { return World().ActiveScene().Name(); }
    // The scenes made active so far, in order.
    std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (const auto& record : Driver().TraceRecords().OfKind("scene")) {
            // Records of another phase, or with no phase at all, are skipped. A scene loaded twice
            // is listed twice.
            if (record.Fields.value("phase", "") == "loaded") {
                names.push_back(record.Fields.value("name", ""));
            }
        }
        return names;
    }
    // Steps frames until the scene is active, at most `seconds`; the time it took.
    double StepUntilActive(const std::string& scene, double seconds) {
        // Returns 0 if the scene is active already, and about `seconds` if it never becomes
        // active, so a caller still has to check ActiveScene.
        double waited = 0;
        while (ActiveScene() != scene && waited < seconds) {
            Driver().Step();
            waited += 1.0 / 60;
        }
        return waited;
    }
};

TEST_F(SceneLoadingManagerTest, StartsHiddenAndSurvivesTheScenesItLoads) {
    SceneLoadingManager& loader = MakeLoader();
    Engine::Ref<SceneLoadingManager> alive(loader);
    EXPECT_FALSE(loader.loadPanel->ActiveSelf());
    EXPECT_TRUE(loader.GetGameObject().GetScene()->IsPersistent());
    // This object belongs to the first scene. Its reference going empty shows that the old scene
    // was really unloaded while the loader lived on.
    Engine::Ref<Engine::GameObject> stage(World().FindObject("Gameplay"));

    loader.LoadScene("ChapterSelection", 1);
    Driver().Advance(1.2);
    EXPECT_EQ(ActiveScene(), "ChapterSelection");
    EXPECT_FALSE(stage);
    ASSERT_TRUE(alive);
    EXPECT_EQ(SceneLoadingManager::Instance().Get(), alive.Get());
}

TEST_F(SceneLoadingManagerTest, ShowsThePanelAtOnceAndLoadsAfterTheDelayInGameTime) {
    SceneLoadingManager& loader = MakeLoader();
    Engine::Ref<Engine::GameObject> panel = loader.loadPanel;
    // At half speed the 5 s of game time take 10 s.
    Runtime().GetTime().SetTimeScale(0.5f);
    loader.LoadScene("ChapterSelection", 5);
    EXPECT_TRUE(panel->ActiveSelf());
    // The wait gets the next scene ready.
    EXPECT_EQ(Runtime().Scenes().Prefetching(), "ChapterSelection");

    // 9.9 s at half speed are 4.95 s of game time, just short of the delay of 5.
    Driver().Advance(9.9);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_TRUE(panel->ActiveSelf());
    double late = StepUntilActive("ChapterSelection", 1);
    EXPECT_EQ(ActiveScene(), "ChapterSelection");
    EXPECT_LT(late, 0.2);
    // The panel goes once the new scene is in place.
    Driver().StepFrames(2);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(SceneLoadingManagerTest, TwoRequestsLoadTwice) {
    SceneLoadingManager& loader = MakeLoader();
    Engine::Ref<Engine::GameObject> panel = loader.loadPanel;
    loader.LoadScene("ChapterSelection", 5);
    Driver().Advance(2);
    loader.LoadScene("ChapterSelection", 5);

    // The requests were made at 0 s and 2 s, so they fall due at 5 s and 7 s. The clock now stands
    // at 5.5 s, between the two, and the next advance takes it to 7.5 s.
    Driver().Advance(3.5);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Gameplay", "ChapterSelection"}));
    // The first load to finish hides the panel while the second still waits.
    EXPECT_FALSE(panel->ActiveSelf());
    Driver().Advance(2);
    EXPECT_EQ(Loaded(),
              (std::vector<std::string>{"Gameplay", "ChapterSelection", "ChapterSelection"}));
}

TEST_F(SceneLoadingManagerTest, WithoutAPanelOrAReadableSceneTheGameGoesOn) {
    SceneLoadingManager& bare = MakeLoader(false);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning, "no loading panel"));
    bare.LoadScene("MainStartScreen", 1);
    Driver().Advance(1.2);
    EXPECT_EQ(ActiveScene(), "MainStartScreen");

    Engine::GameObject& panel = Engine::CreateGameObject("LoadPanel", &bare.GetGameObject());
    bare.loadPanel = panel;
    // No scene file has this name. The failed load must still hide the panel, or the player would
    // be left behind it in the old scene.
    bare.LoadScene("Nowhere", 1);
    EXPECT_TRUE(panel.ActiveSelf());
    Driver().Advance(1.2);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "Nowhere"));
    EXPECT_EQ(ActiveScene(), "MainStartScreen");
    EXPECT_FALSE(panel.ActiveSelf());
}

}  // namespace
}  // namespace GameTests
