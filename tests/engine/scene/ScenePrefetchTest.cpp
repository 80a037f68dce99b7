#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentFetcher.h"
#include "engine/reflect/Reflector.h"
#include "engine/render/SceneDrawList.h"
#include "engine/scene/PicturePrefetcher.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteRenderer.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/engine/support/WorkerTasksNames.h"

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
    void Prefetch(const Engine::PictureForecast& pictures) override {
        Calls.push_back(pictures.Files());
        Forecasts.push_back(pictures);
    }
    std::vector<Engine::PictureForecast> Forecasts;
    std::vector<std::vector<std::filesystem::path>> Calls;
};

// Serves nothing, and keeps what it is told to expect.
class ExpectingFetcher final : public Engine::ContentFetcher {
public:
    bool Has(const std::filesystem::path&) const override { return false; }
    bool Fetch(const std::filesystem::path&, std::string& error) override {
        error = "not served";
        return false;
    }
    void Expect(const std::vector<std::filesystem::path>& files) override {
        Expected.push_back(files);
    }
    std::vector<std::vector<std::filesystem::path>> Expected;
};

// Every case plays out the same with the parse and the clips on worker threads and inline on
// the main thread (a build without threads).
class ScenePrefetchTest : public EngineFixture,
                          public ::testing::WithParamInterface<Engine::WorkerTasks> {
protected:
    void Configure(Engine::HeadlessOptions& options) override { options.Workers = GetParam(); }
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

INSTANTIATE_TEST_SUITE_P(WorkerTasks, ScenePrefetchTest, EngineTests::EveryWorkerTasks,
                         EngineTests::WorkerTasksName);

TEST_P(ScenePrefetchTest, ThePicturesOfTheNextSceneGoAheadOnceEachAndTheSceneStaysAsleep) {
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
TEST_P(ScenePrefetchTest, ThePicturesAScenesRenderersNameAreFoundInItsFileAlone) {
    EXPECT_THAT(Runtime().Scenes().PicturesNamedIn("Next"),
                ElementsAre(Content.Path / "sprites" / "Heroes.png"));
    EXPECT_TRUE(Runtime().Scenes().PicturesNamedIn("Nowhere").empty());
    EXPECT_TRUE(Runtime().Scenes().PicturesNamedIn("../Next").empty());
}

TEST_P(ScenePrefetchTest, ALoadTakesThePrefetchedObjectsWithoutReadingTheFileAgain) {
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

TEST_P(ScenePrefetchTest, ALoadRightAfterThePrefetchWaitsForItsParse) {
    Runtime().Scenes().Prefetch("Next");
    ASSERT_TRUE(Driver().LoadScene("Next"));
    EXPECT_EQ(World().ActiveScene().Name(), "Next");
    EXPECT_NE(World().FindObject("Wall"), nullptr);
}

TEST_P(ScenePrefetchTest, AnotherSceneDropsThePrefetchAndBrokenScenesAreLeftToTheirLoad) {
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

TEST_P(ScenePrefetchTest, TheClipsThatPlayOnAwakeAreReadAheadTheOthersWhenPlayed) {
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
    if (GetParam() == Engine::WorkerTasks::Inline) {
        EXPECT_TRUE(theme->IsLoaded()) << "read in the frame that built the scene";
    }
    // Read on a worker: wait for it, as the loader's wait does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!theme->IsLoaded() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(theme->IsLoaded());
    EXPECT_FALSE(click->IsLoaded());
}

// A scene with a camera forecasts its sprites as its first frame draws them, once open; a slot
// the game turns on later, and its animation's frames, at the size they will be drawn; a UI
// image, laid out only once the scene opens, by its part of the file alone.
TEST_P(ScenePrefetchTest, TheForecastDrawsTheScenesSpritesAsItsFirstFrameWill) {
    Content.Write("sprites/Pop.sprite.json",
                  R"({"image": "Pops.png", "rect": {"width": 16, "height": 8},
                      "pixelsPerUnit": 50})");
    Content.Write("anim/Pop.controller.json", R"({"defaultState": "Pop", "states": [
        {"name": "Pop", "frames": [{"sprite": "Pop", "duration": 0.1}]}]})");
    Content.Write("scenes/Stage.scene.json", R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [
            {"type": "Engine.Camera", "orthographicSize": 0.5}]},
        {"name": "Hero", "position": [0.1, 0, 0], "scale": [2, 2, 1], "components": [
            {"type": "Engine.SpriteRenderer", "sprite": "Hero"}]},
        {"name": "Slot", "active": false, "scale": [3, 3, 1], "components": [
            {"type": "Engine.SpriteRenderer", "sprite": "Villain"},
            {"type": "Engine.Animator", "controller": "Pop"}]},
        {"name": "Sign", "components": [
            {"type": "Engine.RectTransform"}, {"type": "Engine.Image", "sprite": "Sky"}]}
    ]})");
    Runtime().Scenes().Prefetch("Stage");
    StepUntilBuilt();
    ASSERT_EQ(Pictures.Forecasts.size(), 1u);
    const Engine::PictureForecast& forecast = Pictures.Forecasts[0];
    EXPECT_TRUE(forecast.NextScenes) << "for the scene to come, not for the one shown";

    ASSERT_TRUE(Driver().LoadScene("Stage"));
    const Engine::DrawList first = Engine::BuildSceneDrawList(World(), Runtime().GetDevice());
    ASSERT_EQ(first.Commands.size(), 1u);
    ASSERT_EQ(forecast.Drawn.Commands.size(), 3u);
    const Engine::DrawCommand& hero = forecast.Drawn.Commands[0];
    EXPECT_EQ(hero.ImageFile, first.Commands[0].ImageFile);
    EXPECT_FLOAT_EQ(hero.Target.X, first.Commands[0].Target.X);
    EXPECT_FLOAT_EQ(hero.Target.Y, first.Commands[0].Target.Y);
    EXPECT_FLOAT_EQ(hero.Target.Width, first.Commands[0].Target.Width);
    EXPECT_FLOAT_EQ(hero.Target.Height, first.Commands[0].Target.Height);

    // The screen is one unit tall: a sprite's world size, scaled, in screen heights.
    const float perUnit = static_cast<float>(forecast.Drawn.Height);
    const Engine::DrawCommand& slot = forecast.Drawn.Commands[1];
    EXPECT_EQ(slot.ImageFile, Content.Path / "sprites" / "Heroes.png");
    EXPECT_FLOAT_EQ(slot.Target.Width, 8 / 100.0f * 3 * perUnit);
    EXPECT_FALSE(slot.Animated);
    const Engine::DrawCommand& pop = forecast.Drawn.Commands[2];
    EXPECT_EQ(pop.ImageFile, Content.Path / "sprites" / "Pops.png");
    EXPECT_FLOAT_EQ(pop.Target.Width, 16 / 50.0f * 3 * perUnit);
    EXPECT_TRUE(pop.Animated);

    ASSERT_EQ(forecast.Others.size(), 1u);
    EXPECT_EQ(forecast.Others[0].File, Content.Path / "sprites" / "Sky.png");
    EXPECT_FLOAT_EQ(forecast.Others[0].Source.Width, 8);
}

}  // namespace
}  // namespace EngineTests

namespace EngineTests {
namespace {

// A page fetches a chapter's sounds while its loader waits, side by side, rather than one by
// one as the scene is built: the clips its file names, and those of the data it names.
TEST_P(ScenePrefetchTest, ASceneAboutToOpenHasItsFetcherExpectTheClipsItAndItsDataName) {
    Content.Write("audio/Drum.wav", "");
    Content.Write("audio/Bass.wav", "");
    Content.Write(
        "assets/Setlist.asset.json",
        R"({"type": "Tests.Poster", "picture": "Sky", "songs": ["Bass", "Drum", "Nope"]})");
    Content.Write("scenes/Band.scene.json", R"({"objects": [{"name": "Drummer", "components": [
        {"type": "Engine.AudioSource", "clip": "Drum"},
        {"type": "Tests.PosterHolder", "poster": "Setlist"}]}]})");
    auto fetcher = std::make_shared<ExpectingFetcher>();
    Runtime().GetResources().SetFetcher(fetcher);
    const auto drum = Content.Path / "audio" / "Drum.wav";
    const auto bass = Content.Path / "audio" / "Bass.wav";
    EXPECT_THAT(Runtime().Scenes().ClipsNamedIn("Band"), UnorderedElementsAre(drum, bass))
        << "each once, a name that is no clip left out";
    EXPECT_TRUE(Runtime().Scenes().ClipsNamedIn("../Band").empty());

    Runtime().Scenes().Prefetch("Band");
    ASSERT_EQ(fetcher->Expected.size(), 1u);
    EXPECT_THAT(fetcher->Expected[0], UnorderedElementsAre(drum, bass));
}

}  // namespace
}  // namespace EngineTests
