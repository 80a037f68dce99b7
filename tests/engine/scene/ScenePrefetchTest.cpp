#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/PicturePrefetcher.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteRenderer.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A poster that shows a sprite the scene does not name itself.
class Poster final : public Engine::DataAsset {
    ENGINE_TYPE("Tests.Poster")
public:
    std::shared_ptr<Engine::Sprite> Picture;
    void Reflect(Engine::Reflector& r) override { r.Field("picture", Picture); }
};

class PosterHolder final : public Engine::Component {
    ENGINE_TYPE("Tests.PosterHolder")
public:
    std::shared_ptr<Poster> Shown;
    void Reflect(Engine::Reflector& r) override { r.Field("poster", Shown); }
};

class RecordingPrefetcher final : public Engine::PicturePrefetcher {
public:
    void Prefetch(const std::vector<std::filesystem::path>& pictures) override {
        Calls.push_back(pictures);
    }
    std::vector<std::vector<std::filesystem::path>> Calls;
};

class ScenePrefetchTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Content.Write("sprites/Hero.sprite.json",
                      R"({"image": "Heroes.png", "rect": {"width": 8, "height": 8}})");
        Content.Write("sprites/Villain.sprite.json",
                      R"({"image": "Heroes.png", "rect": {"x": 8, "width": 8, "height": 8}})");
        Content.Write("sprites/Sky.sprite.json",
                      R"({"image": "Sky.png", "rect": {"width": 8, "height": 8}})");
        Content.Write("assets/Wanted.asset.json", R"({"type": "Tests.Poster", "picture": "Sky"})");
        Content.Write("scenes/Start.scene.json", R"({"objects": [{"name": "Here"}]})");
        Content.Write("scenes/Next.scene.json", R"({"objects": [
            {"name": "Hero", "components": [{"type": "HookRecorder", "label": "hero"},
                                            {"type": "Engine.SpriteRenderer", "sprite": "Hero"}],
             "children": [{"name": "Foe", "components": [
                 {"type": "Engine.SpriteRenderer", "sprite": "Villain"}]}]},
            {"name": "Wall", "components": [{"type": "Tests.PosterHolder", "poster": "Wanted"}]}
        ]})");
        ASSERT_TRUE(Driver().LoadScene("Start"));
        Runtime().Scenes().SetPicturePrefetcher(&Pictures);
    }
    void RegisterTypes(Engine::TypeRegistry& types) override {
        types.AddComponent<HookRecorder>();
        types.AddComponent<PosterHolder>();
        types.AddDataAsset<Poster>();
    }
    // The end of the frame after the one that asked builds the scene.
    void StepUntilBuilt() { Driver().StepFrames(2); }

    RecordingPrefetcher Pictures;
};

TEST_F(ScenePrefetchTest, ThePicturesOfTheNextSceneGoAheadOnceEachAndTheSceneStaysAsleep) {
    Runtime().Scenes().Prefetch("Next");
    Driver().Step();
    EXPECT_TRUE(Pictures.Calls.empty()) << "the first frame's end leaves the worker its parse";
    Driver().Step();
    ASSERT_EQ(Pictures.Calls.size(), 1u);
    // Two sprites of one sheet that renderers show; not a picture a data asset holds, which
    // may not be drawn for long (a costume not yet on stage).
    EXPECT_THAT(Pictures.Calls[0], ElementsAre(Content.Path / "sprites" / "Heroes.png"));
    EXPECT_TRUE(TakeJournal().empty()) << "nothing of the next scene wakes before its load";
    EXPECT_EQ(World().FindObject("Hero"), nullptr);
    EXPECT_EQ(World().ActiveScene().Name(), "Start");
}

// Before a window opens, before the game's types are known: the pictures the engine's
// renderers in a scene's file name, each sheet once; a game component's are not read.
TEST_F(ScenePrefetchTest, ThePicturesAScenesRenderersNameAreFoundInItsFileAlone) {
    EXPECT_THAT(Runtime().Scenes().PicturesNamedIn("Next"),
                ElementsAre(Content.Path / "sprites" / "Heroes.png"));
    EXPECT_TRUE(Runtime().Scenes().PicturesNamedIn("Nowhere").empty());
    EXPECT_TRUE(Runtime().Scenes().PicturesNamedIn("../Next").empty());
}

TEST_F(ScenePrefetchTest, ALoadTakesThePrefetchedObjectsWithoutReadingTheFileAgain) {
    Runtime().Scenes().Prefetch("Next");
    StepUntilBuilt();
    // Proof that the load uses what was built: the file is gone.
    std::filesystem::remove(Content.Path / "scenes" / "Next.scene.json");
    Content.Write("scenes/Next.scene.json", "not json");
    auto operation = Runtime().Scenes().LoadSceneAsync("Next");
    Driver().StepFrames(2);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failed()) << operation->Error();
    EXPECT_EQ(World().ActiveScene().Name(), "Next");
    ASSERT_NE(World().FindObject("Hero/Foe"), nullptr);
    EXPECT_THAT(TakeJournal(), ElementsAre("hero.Awake", "hero.OnEnable"));
    EXPECT_FALSE(Runtime().Scenes().Prefetching());
}

TEST_F(ScenePrefetchTest, ALoadRightAfterThePrefetchWaitsForItsParse) {
    Runtime().Scenes().Prefetch("Next");
    ASSERT_TRUE(Driver().LoadScene("Next"));
    EXPECT_EQ(World().ActiveScene().Name(), "Next");
    EXPECT_NE(World().FindObject("Wall"), nullptr);
}

TEST_F(ScenePrefetchTest, AnotherSceneDropsThePrefetchAndBrokenScenesAreLeftToTheirLoad) {
    Runtime().Scenes().Prefetch("Next");
    StepUntilBuilt();
    ASSERT_TRUE(Driver().LoadScene("Start"));
    EXPECT_FALSE(Runtime().Scenes().Prefetching());

    Content.Write("scenes/Broken.scene.json",
                  R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    Driver().Log().Clear();
    for (const char* name : {"Broken", "Absent", "../Next"}) {
        Runtime().Scenes().Prefetch(name);
        Driver().StepFrames(3);
        EXPECT_TRUE(Driver().Log().Lines().empty()) << name << ": a prefetch reports nothing";
    }
    EXPECT_EQ(Pictures.Calls.size(), 1u);
    // The load says what is wrong, as without a prefetch.
    Runtime().Scenes().Prefetch("Broken");
    Driver().StepFrames(3);
    EXPECT_FALSE(Driver().LoadScene("Broken"));
    EXPECT_TRUE(Driver().Log().Contains("unknown component type 'Nope'"));
    EXPECT_EQ(World().ActiveScene().Name(), "Start");
}

TEST_F(ScenePrefetchTest, TheClipsThatPlayOnAwakeAreReadAheadTheOthersWhenPlayed) {
    Content.Write("audio/Theme.wav",
                  AudioTests::MakeWav(AudioTests::FloatMono, AudioTests::Impulse(4800)));
    Content.Write("audio/Click.wav",
                  AudioTests::MakeWav(AudioTests::FloatMono, AudioTests::Impulse(480)));
    Content.Write("scenes/Menu.scene.json", R"({"objects": [
        {"name": "Music", "components": [
            {"type": "Engine.AudioSource", "clip": "Theme", "playOnAwake": true}]},
        {"name": "Button", "components": [
            {"type": "Engine.AudioSource", "clip": "Click", "playOnAwake": false}]}
    ]})");
    Runtime().Scenes().Prefetch("Menu");
    StepUntilBuilt();
    auto theme = Runtime().GetResources().Load<Engine::AudioClip>("Theme");
    auto click = Runtime().GetResources().Load<Engine::AudioClip>("Click");
    ASSERT_TRUE(theme && click);
    // Read on a worker: wait for it, as the loader's wait does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!theme->IsLoaded() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(theme->IsLoaded());
    EXPECT_FALSE(click->IsLoaded());
}

}  // namespace
}  // namespace EngineTests
