/*
 * Checks loading scenes from JSON files: the order in which objects wake, how bad names fail, and
 * when a load made between frames, during a frame or asynchronously takes effect. The fixture
 * writes two small scenes whose HookRecorder components put labelled entries in the journal.
 * Loader runs routines that follow a load from an object kept across scenes. A load between frames
 * is complete when the call returns, while one asked for inside a frame waits for a frame's end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using ::testing::ElementsAre;

// Loads the next scene asynchronously, noting progress each frame, from an object that survives.
class Loader final : public Engine::Component {
    ENGINE_TYPE("Tests.Loader")
public:
    std::vector<float> Progress;
    bool Finished = false;

    Engine::Routine LoadNext(std::string scene) {
        auto operation = Engine::CurrentRuntime().Scenes().LoadSceneAsync(scene);
        // Progress is noted before each wait, so the list has one entry for the start and one for
        // each later frame that finds the load unfinished.
        while (!operation->IsDone()) {
            Progress.push_back(operation->Progress());
            co_await Engine::NextFrame{};
        }
        Finished = true;
    }
    Engine::Routine AwaitNext(std::string scene) {
        co_await Engine::CurrentRuntime().Scenes().LoadSceneAsync(scene);
        // Reading the active scene's name after the wait shows that the routine resumes only once
        // the switch has happened.
        EngineFixture::Journal().push_back(
            "awaited " + Engine::CurrentRuntime().GetWorld().ActiveScene().Name());
    }
};

class SceneLoadTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Content.Write("scenes/First.scene.json", R"({"objects": [
            {"name": "Root", "components": [{"type": "HookRecorder", "label": "first"}],
             "children": [{"name": "Child", "components": [{"type": "HookRecorder", "label": "first-child"}]}]}
        ]})");
        Content.Write("scenes/Second.scene.json", R"({"objects": [
            {"name": "Other", "components": [{"type": "HookRecorder", "label": "second"}]}
        ]})");
    }
    // The scene files name components by type, so those types have to be registered before a scene
    // using them is loaded.
    void RegisterTypes(Engine::TypeRegistry& types) override {
        types.AddComponent<HookRecorder>();
        types.AddComponent<Loader>();
    }
};

TEST_F(SceneLoadTest, LoadWakesObjectsInHierarchyOrder) {
    ASSERT_TRUE(Driver().LoadScene("First"));
    // Each object gets Awake and OnEnable together, parent before child, rather than every Awake
    // first. No frame has been stepped, so Start and Update are absent.
    EXPECT_THAT(TakeJournal(), ElementsAre("first.Awake", "first.OnEnable", "first-child.Awake",
                                           "first-child.OnEnable"));
    EXPECT_EQ(World().ActiveScene().Name(), "First");
    EXPECT_NE(World().FindObject("Root/Child"), nullptr);
}

TEST_F(SceneLoadTest, TwoNumbersSetXAndYAndKeepTheDepth) {
    Content.Write("scenes/Flat.scene.json",
                  R"({"objects": [{"name": "Flat", "position": [1, 2], "scale": [2, 3]}]})");
    // The third value keeps its default, which differs by field: 0 for position, 1 for scale.
    ASSERT_TRUE(Driver().LoadScene("Flat"));
    const auto& transform = World().FindObject("Flat")->GetTransform();
    EXPECT_EQ(transform.LocalPosition, (Engine::Vector3{1, 2, 0}));
    EXPECT_EQ(transform.LocalScale, (Engine::Vector3{2, 3, 1}));
}

TEST_F(SceneLoadTest, AMissingOrMisnamedSceneIsAnErrorAndTheGameGoesOn) {
    ASSERT_TRUE(Driver().LoadScene("First"));
    EXPECT_FALSE(Driver().LoadScene("Nowhere"));
    EXPECT_TRUE(
        Driver().Log().Contains(Engine::LogLevel::Error, "Nowhere.scene.json does not exist"));
    // The file this path leads to is not looked for: the name itself is refused, with a different
    // message from that of a missing scene.
    EXPECT_FALSE(Driver().LoadScene("../First"));
    EXPECT_TRUE(
        Driver().Log().Contains(Engine::LogLevel::Error, "'../First' is not a valid scene name"));
    // A load that cannot begin is finished at once, without a step. Code waiting for IsDone
    // therefore does not hang, but has to ask Failed as well.
    auto operation = Runtime().Scenes().LoadSceneAsync("Nowhere");
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Failed());
    EXPECT_EQ(World().ActiveScene().Name(), "First");
    Driver().Step();
}

// The routine looks at the load four times: at its start and in frame one it sees 0, in frame two
// 0.9 because the scene is built but not active, and in frame three it is done. Hence three
// progress entries and Finished after the third step.
TEST_F(SceneLoadTest, AsyncLoadReplacesScenesOverFramesAndKeepsPersistentObjects) {
    auto& early = World().CreateObject("MadeBeforeAnyScene");
    early.AddComponent<HookRecorder>().Label = "early";
    ASSERT_TRUE(Driver().LoadScene("First"));
    EXPECT_EQ(early.GetScene(), &World().ActiveScene());  // adopted by the first scene

    auto& keeper = World().CreateObject("Keeper");
    Loader& loader = keeper.AddComponent<Loader>();
    // Without this the keeper would belong to First and be destroyed with it, ending the routine
    // that watches the load.
    World().DontDestroyOnLoad(keeper);
    // The plain reference dangles once Second replaces First. The Ref turns false instead, so it
    // is what the test asks afterwards.
    Engine::Ref<Engine::GameObject> earlyRef = &early;
    Driver().Step();
    TakeJournal();

    loader.StartRoutine(loader.LoadNext("Second"));
    Driver().Step();  // read and built at the end of this frame
    EXPECT_EQ(World().ActiveScene().Name(), "First");
    Driver().Step();  // made active at the end of this one
    EXPECT_EQ(World().ActiveScene().Name(), "Second");
    Driver().Step();  // the loader's routine sees it done
    EXPECT_TRUE(loader.Finished);
    EXPECT_THAT(loader.Progress, ElementsAre(0.0f, 0.0f, 0.9f));

    EXPECT_FALSE(earlyRef);
    EXPECT_EQ(World().FindObject("Root"), nullptr);
    EXPECT_EQ(World().FindObject("Keeper"), &keeper);
    auto journal = TakeJournal();
    // Looks for single entries only, because the order between the old scene's teardown and the
    // new one's waking is not what this test fixes.
    auto has = [&](const std::string& entry) {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    };
    EXPECT_TRUE(has("first.OnDestroy"));
    EXPECT_TRUE(has("early.OnDestroy"));
    EXPECT_TRUE(has("second.Awake"));
    EXPECT_TRUE(has("second.Start"));

    // Both ways of loading leave the same pair of trace records, the synchronous load of First as
    // well as the asynchronous one of Second.
    std::vector<std::string> phases;
    for (const auto& record : Driver().TraceRecords().OfKind("scene")) {
        phases.push_back(record.Fields["name"].get<std::string>() + ":" +
                         record.Fields["phase"].get<std::string>());
    }
    EXPECT_THAT(phases, ElementsAre("First:load", "First:loaded", "Second:load", "Second:loaded"));
}

TEST_F(SceneLoadTest, ARoutineCanAwaitTheLoadItself) {
    auto& keeper = World().CreateObject("Keeper");
    Loader& loader = keeper.AddComponent<Loader>();
    World().DontDestroyOnLoad(keeper);
    loader.StartRoutine(loader.AwaitNext("Second"));
    // Enough frames for the load to be built, made active and noticed by the routine. Counting
    // exactly one entry also shows that it resumes once.
    Driver().StepFrames(3);
    auto journal = TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "awaited Second"), 1);
}

// LoadScene called from Update returns before the switch. The component writes the active scene's
// name right after the call, and that is still "First"; by the time Step returns, the world shows
// "Second".
TEST_F(SceneLoadTest, ASynchronousLoadInsideAFrameCompletesAtItsEnd) {
    ASSERT_TRUE(Driver().LoadScene("First"));
    class SwitchOnUpdate final : public Engine::Component {
        ENGINE_TYPE("Tests.SwitchOnUpdate")
    protected:
        void Update() override {
            Engine::CurrentRuntime().Scenes().LoadScene("Second");
            EngineFixture::Journal().push_back(
                Engine::CurrentRuntime().GetWorld().ActiveScene().Name());
        }
    };
    World().CreateObject("Switch").AddComponent<SwitchOnUpdate>();
    // Drops the entries from loading First, so the journal checked below comes from the one step
    // alone.
    TakeJournal();
    Driver().Step();
    auto journal = TakeJournal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "First"),
              1);  // still the old scene during Update
    EXPECT_EQ(World().ActiveScene().Name(), "Second");
}

}  // namespace
}  // namespace EngineTests
