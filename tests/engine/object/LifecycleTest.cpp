/*
 * Pins down when component hooks run: on creation, on activation, within a frame, on destruction
 * and after a failure. HookRecorder writes each hook it receives to a shared journal as
 * "label.Hook", and TakeJournal returns the entries so far and empties it, so each check covers
 * what happened since the last one. Tests change the world, step a frame and compare the journal,
 * where order matters as much as content.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Spawner final : public Engine::Component {
    ENGINE_TYPE("Tests.Spawner")
public:
    bool Spawned = false;

protected:
    void Update() override {
        if (!Spawned) {
            // Set first so that later Updates add nothing more.
            Spawned = true;
            // AddComponent runs Awake and OnEnable before it returns, so those two are journalled
            // under the default label "recorder" and later hooks under "spawned".
            GetGameObject().AddComponent<HookRecorder>().Label = "spawned";
        }
    }
};

class Thrower final : public Engine::Component {
    ENGINE_TYPE("Tests.Thrower")
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    auto& object = World().CreateObject("Thing");
    auto& first = object.AddComponent<HookRecorder>();
    first.Label = "a";
    object.AddComponent<HookRecorder>().Label = "b";
    // Awake and OnEnable at once, each component in turn; the label is set after a's Awake ran.
    EXPECT_THAT(TakeJournal(), ElementsAre("recorder.Awake", "recorder.OnEnable", "recorder.Awake",
                                           "recorder.OnEnable"));
    Driver().Step();
    // Each hook goes round all components before the next hook begins, so both Starts come before
    // the first Update. Start is missing from the second frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update",
                                           "a.LateUpdate", "b.LateUpdate"));
    Driver().Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, StartComesTheFrameAfterCreationAndBeforeTheFirstUpdate) {
    World().CreateObject("Spawner").AddComponent<Spawner>();
    Driver().Step();  // Spawner's Update adds a recorder
    // The new component was added in the middle of the frame's updates, so it gets no Start,
    // Update or LateUpdate until the next Step.
    EXPECT_THAT(TakeJournal(), ElementsAre("recorder.Awake", "recorder.OnEnable"));
    Driver().Step();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("spawned.Start", "spawned.Update", "spawned.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndNeverStartTwice) {
    auto& parent = World().CreateObject("Parent");
    // Switched off before the child exists, so the child is inactive from the start and its Awake
    // is held back. That is also why the label is already "child" when Awake runs.
    parent.SetActive(false);
    auto& child = World().CreateObject("Child", &parent);
    child.AddComponent<HookRecorder>().Label = "child";
    Driver().Step();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("child.Awake", "child.OnEnable"));
    Driver().Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("child.Start", "child.Update", "child.LateUpdate"));

    parent.SetActive(false);
    // OnDisable runs inside SetActive, without waiting for a frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("child.OnDisable"));
    Driver().Step();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    parent.SetActive(true);
    Driver().Step();
    // A second activation brings OnEnable again, but neither Awake nor Start, which run once per
    // component.
    EXPECT_THAT(TakeJournal(), ElementsAre("child.OnEnable", "child.Update", "child.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeButNoOtherHooks) {
    auto& object = World().CreateObject("Thing");
    // With the object off, the component can be disabled before any hook has run; on an active
    // object OnEnable would already have happened inside AddComponent.
    object.SetActive(false);
    auto& recorder = object.AddComponent<HookRecorder>();
    recorder.SetEnabled(false);
    object.SetActive(true);
    Driver().Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("recorder.Awake"));
    recorder.SetEnabled(true);
    Driver().Step();
    // Start had been held back too: it comes in the first frame after the component is enabled.
    EXPECT_THAT(TakeJournal(), ElementsAre("recorder.OnEnable", "recorder.Start", "recorder.Update",
                                           "recorder.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& object = World().CreateObject("Doomed");
    auto& recorder = object.AddComponent<HookRecorder>();
    // A Ref doesn't keep its object alive; it reports when the object is gone.
    Engine::Ref<Engine::GameObject> objectRef = &object;
    Engine::Ref<HookRecorder> componentRef = &recorder;
    Driver().Step();
    TakeJournal();

    World().Destroy(object);
    // Destroy only marks the object. Until the frame ends it can still be found, and it gets one
    // last Update and LateUpdate before OnDisable and OnDestroy.
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(World().FindObjectOfType<HookRecorder>(), &recorder);
    Driver().Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("recorder.Update", "recorder.LateUpdate",
                                           "recorder.OnDisable", "recorder.OnDestroy"));
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
    // The plain references object and recorder are invalid by now, while a Ref answers with null
    // from Get and throws on ->.
    EXPECT_THROW(componentRef->Label, Engine::MissingObjectError);
    EXPECT_EQ(World().FindObjectOfType<HookRecorder>(), nullptr);
}

TEST_F(LifecycleTest, DestroyingANeverActivatedObjectCallsNoHooks) {
    auto& object = World().CreateObject("Sleeper");
    object.SetActive(false);
    object.AddComponent<HookRecorder>();
    World().Destroy(object);
    Driver().Step();
    // Awake never ran, so there is nothing to undo and OnDestroy is left out as well.
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto& object = World().CreateObject("Thing");
    auto& doomed = object.AddComponent<HookRecorder>();
    doomed.Label = "doomed";
    object.AddComponent<HookRecorder>().Label = "kept";
    Driver().Step();
    TakeJournal();
    World().Destroy(doomed);
    Driver().Step();
    // The removal comes after every LateUpdate, so the other component's hooks run between the
    // doomed one's last updates and its OnDisable.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("doomed.Update", "kept.Update", "doomed.LateUpdate", "kept.LateUpdate",
                            "doomed.OnDisable", "doomed.OnDestroy"));
    EXPECT_EQ(object.ComponentCount(), 1u);
    Driver().Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("kept.Update", "kept.LateUpdate"));
}

TEST_F(LifecycleTest, FocusAndPauseReachEveryEnabledComponent) {
    World().CreateObject("On").AddComponent<HookRecorder>().Label = "on";
    auto& off = World().CreateObject("Off");
    off.AddComponent<HookRecorder>().Label = "off";
    off.SetActive(false);
    // Drops the hooks from creating and switching off the objects, so that just focus and pause
    // entries follow.
    TakeJournal();
    const uint64_t listener = Runtime().AddPauseListener(
        [](bool paused) { Journal().push_back(paused ? "listener(true)" : "listener(false)"); });
    Driver().FocusLost();
    Driver().Pause();
    // Losing focus reaches the component but not the pause listener, and on a pause the listener
    // is called after the components.
    EXPECT_THAT(TakeJournal(), ElementsAre("on.Focus(false)", "on.Pause(true)", "listener(true)"));
    Runtime().RemovePauseListener(listener);
    Driver().Resume();
    // The id from AddPauseListener ends the listener, so the resume reaches just the component.
    EXPECT_THAT(TakeJournal(), ElementsAre("on.Pause(false)"));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveAndIncludesPersistentObjects) {
    auto& hidden = World().CreateObject("Hidden");
    hidden.AddComponent<HookRecorder>().Label = "hidden";
    hidden.SetActive(false);
    EXPECT_EQ(World().FindObjectOfType<HookRecorder>(), nullptr);

    auto& kept = World().CreateObject("Kept");
    auto& keptRecorder = kept.AddComponent<HookRecorder>();
    World().DontDestroyOnLoad(kept);
    EXPECT_EQ(World().FindObjectOfType<HookRecorder>(), &keptRecorder);

    auto& child = World().CreateObject("Child", &kept);
    EXPECT_EQ(child.GetComponentInParent<HookRecorder>(), &keptRecorder);
    EXPECT_EQ(World().FindObject("Kept/Child"), &child);
    EXPECT_EQ(child.Path(), "Kept/Child");
}

TEST_F(LifecycleTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
    auto& object = World().CreateObject("Bad");
    object.AddComponent<Thrower>();
    object.AddComponent<HookRecorder>();
    Driver().Step();
    // The exception stops at the failing hook: the log names the type, the hook, the object and
    // the message, and the recorder added after it still gets its Update and LateUpdate in the
    // same frame.
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "Tests.Thrower.Update failed on 'Bad': boom"));
    EXPECT_THAT(TakeJournal(), ElementsAre("recorder.Awake", "recorder.OnEnable", "recorder.Start",
                                           "recorder.Update", "recorder.LateUpdate"));
}

TEST_F(LifecycleTest, WorldPositionFollowsParents) {
    auto& parent = World().CreateObject("Parent");
    parent.GetTransform().LocalPosition = {10, 0, 0};
    parent.GetTransform().LocalScale = {2, 2, 1};
    auto& child = World().CreateObject("Child", &parent);
    child.GetTransform().LocalPosition = {1, 1, 0};
    // The parent's scale applies to the child's offset before the parent's position is added: x =
    // 10 + 2 * 1 = 12 and y = 0 + 2 * 1 = 2.
    EXPECT_EQ(child.GetTransform().Position(), (Engine::Vector3{12, 2, 0}));

    auto& other = World().CreateObject("Other");
    // With true the child keeps its world position. Other was left at its default place, so the
    // new local position equals the old world one.
    child.SetParent(&other, true);
    EXPECT_EQ(child.GetTransform().LocalPosition, (Engine::Vector3{12, 2, 0}));
    EXPECT_EQ(other.GetChild(0), &child);
    EXPECT_EQ(parent.ChildCount(), 0u);
}

// Switches another object on or off from its Update, as game code does mid-frame.
class Switcher final : public Engine::Component {
    ENGINE_TYPE("Tests.Switcher")
public:
    Engine::GameObject* Target = nullptr;
    bool TurnOn = true;

protected:
    void Update() override {
        if (Target) {
            Target->SetActive(TurnOn);
            // Cleared so that the switch happens once for each time a test sets Target.
            Target = nullptr;
        }
    }
};

TEST_F(LifecycleTest, ObjectsSwitchedDuringAFrameUpdateFromThenOnlyWhileActive) {
    // Many idle objects between, as a scene's hidden panels are.
    auto& first = World().CreateObject("First");
    // First is created before Later, so this Update runs ahead of Later's in the same frame; the
    // checks below depend on that order.
    auto& switcher = first.AddComponent<Switcher>();
    for (int i = 0; i < 20; ++i) {
        auto& idle = World().CreateObject("Idle" + std::to_string(i));
        idle.AddComponent<HookRecorder>().Label = "idle";
        idle.SetActive(false);
    }
    auto& later = World().CreateObject("Later");
    later.AddComponent<HookRecorder>().Label = "later";
    Driver().Step();
    TakeJournal();
    // Switched off by an earlier component: no Update this frame.
    switcher.Target = &later;
    // Later loses its Update and LateUpdate in the very frame in which it is switched off, leaving
    // just OnDisable.
    switcher.TurnOn = false;
    Driver().Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("later.OnDisable"));
    Driver().Step();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    // Switched back on by an earlier component: already started, so it updates this frame.
    switcher.Target = &later;
    switcher.TurnOn = true;
    Driver().Step();
    // Unlike a component newly added during a frame, which waits for the next one, this one has
    // had its Start and joins the current frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("later.OnEnable", "later.Update", "later.LateUpdate"));
}

}  // namespace
}  // namespace EngineTests
