/*
 * Checks when coroutine routines start, wait, resume and end, by having them write frame-stamped
 * entries to the fixture's journal. A test starts routines on a Runner component, moves time on
 * through the driver, and compares the journal with the exact entries expected. TakeJournal hands
 * over what was written since it was last called, so each check covers only the steps just before
 * it. The driver runs 60 frames to the second, which is how seconds turn into the frame numbers
 * expected here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes the frame number at each step of the routines the tests start on it.
class Runner final : public Engine::Component {
    ENGINE_TYPE("Tests.Runner")
public:
    // The entry reads like "child@2". The frame number is read when the routine gets here, so it
    // shows the frame of resumption, not the one in which the wait began.
    void Mark(const std::string& what) {
        EngineFixture::Journal().push_back(
            what + "@" + std::to_string(Engine::CurrentRuntime().GetTime().FrameCount()));
    }

    Engine::Routine Scaled(double seconds) {
        Mark("scaled-start");
        co_await Engine::WaitSeconds{seconds};
        Mark("scaled-end");
    }
    Engine::Routine Real(double seconds) {
        co_await Engine::WaitRealSeconds{seconds};
        Mark("real-end");
    }
    // The wait comes before the mark, so a routine started in frame 0 marks frames 1 to count and
    // writes nothing at its start.
    Engine::Routine Frames(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            co_await Engine::NextFrame{};
            Mark(name);
        }
    }
    Engine::Routine Quick(std::string name) {
        Mark(name);
        // Without a co_ keyword in the body this would not be a coroutine. It never suspends,
        // which lets Parent show that awaiting a finished child costs no frame.
        co_return;
    }
    Engine::Routine Parent() {
        co_await Quick("child-without-wait");
        Mark("parent-after-quick");
        co_await Frames("child", 2);
        Mark("parent-end");
    }
    Engine::Routine WaitFor(Engine::RoutineHandle other) {
        co_await other;
        Mark("other-ended");
    }
    Engine::Routine Failing() {
        // Waiting first makes the throw happen while a later frame resumes the routine, not inside
        // the StartRoutine call.
        co_await Engine::NextFrame{};
        throw std::runtime_error("routine broke");
    }
    // Takes a pointer because the handle does not exist yet when the routine is made: StartRoutine
    // returns it only after the body has run to its first wait. That wait gives the caller time to
    // store the handle before Stop is called through it.
    Engine::Routine StopsItself(Engine::RoutineHandle* self) {
        co_await Engine::NextFrame{};
        self->Stop();
        Mark("after-stop");
        co_await Engine::NextFrame{};
        Mark("never");
    }
    Engine::Routine Guarded(std::shared_ptr<int> token) {
        auto keep = token;  // the frame owns a copy until it is destroyed
        // Far longer than the test runs, so the frame can only go away by being ended from
        // outside, never by finishing.
        co_await Engine::WaitSeconds{1000};
    }
};

class RoutineTest : public EngineFixture {
protected:
    Runner& NewRunner(const std::string& name = "Runner") {
        return World().CreateObject(name).AddComponent<Runner>();
    }
};

TEST_F(RoutineTest, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
    Runner& runner = NewRunner();
    runner.StartRoutine(runner.Scaled(1.0));
    EXPECT_THAT(TakeJournal(), ElementsAre("scaled-start@0"));  // ran at once, until its wait
    Driver().Advance(1.0);
    EXPECT_THAT(TakeJournal(), ElementsAre("scaled-end@60"));
}

// Advancing 2.0 s runs 120 frames. The real wait ends at frame 30, while game time stays at 0 and
// the scaled wait makes no progress. Back at scale 1, its full 0.5 s takes 30 more frames: 120 +
// 30 = 150.
TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    Runner& runner = NewRunner();
    runner.StartRoutine(runner.Scaled(0.5));
    runner.StartRoutine(runner.Real(0.5));
    TakeJournal();
    Runtime().GetTime().SetTimeScale(0);
    Driver().Advance(2.0);
    EXPECT_THAT(TakeJournal(), ElementsAre("real-end@30"));
    EXPECT_DOUBLE_EQ(Runtime().GetTime().TimeSinceStart(), 0.0);
    Runtime().GetTime().SetTimeScale(1);
    Driver().Advance(0.5);
    EXPECT_THAT(TakeJournal(), ElementsAre("scaled-end@150"));
}

TEST_F(RoutineTest, ReadyRoutinesResumeInTheOrderTheyStarted) {
    Runner& runner = NewRunner();
    // "b" is started before "a" so that the expected order cannot come from sorting by name.
    runner.StartRoutine(runner.Frames("b", 2));
    runner.StartRoutine(runner.Frames("a", 2));
    Driver().StepFrames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("b@1", "a@1", "b@2", "a@2"));
}

TEST_F(RoutineTest, NestedRoutinesRunAsCalls) {
    Runner& runner = NewRunner();
    runner.StartRoutine(runner.Parent());
    EXPECT_THAT(TakeJournal(), ElementsAre("child-without-wait@0", "parent-after-quick@0"));
    // The child's last mark and the parent's next one share frame 2: the parent goes on in the
    // frame its child ends. The third step shows that nothing more follows.
    Driver().StepFrames(3);
    EXPECT_THAT(TakeJournal(), ElementsAre("child@1", "child@2", "parent-end@2"));
}

TEST_F(RoutineTest, AwaitingAHandleEndsWithTheOtherRoutineFinishedOrStopped) {
    Runner& runner = NewRunner();
    auto finishing = runner.StartRoutine(runner.Frames("f", 1));
    runner.StartRoutine(runner.WaitFor(finishing));
    auto stopped = runner.StartRoutine(runner.Frames("s", 100));
    runner.StartRoutine(runner.WaitFor(stopped));
    Driver().Step();
    // Resumption follows start order, so the waiter on "f" runs right after "f" has ended and
    // notes it in the same frame, before "s" has its turn.
    EXPECT_THAT(TakeJournal(), ElementsAre("f@1", "other-ended@1", "s@1"));
    // Stopping happens between frames and takes effect on the handle at once, but the routine
    // waiting on it is resumed only by the next step.
    stopped.Stop();
    EXPECT_FALSE(stopped.IsRunning());
    Driver().Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("other-ended@2"));
}

// The count of 5 is the test's own token plus two for each of the two frames. Falling back to 1
// proves that both coroutine frames were destroyed, not merely left unresumed.
TEST_F(RoutineTest, RoutinesEndWithTheirObjectAndFreeTheirFrames) {
    auto token = std::make_shared<int>(0);
    Runner& destroyed = NewRunner("Destroyed");
    Runner& deactivated = NewRunner("Deactivated");
    auto a = destroyed.StartRoutine(destroyed.Guarded(token));
    auto b = deactivated.StartRoutine(deactivated.Guarded(token));
    EXPECT_EQ(token.use_count(), 5);  // each frame holds the parameter and its copy

    // Deactivating ends the routine immediately, as the check before any step shows. The destroyed
    // object's routine is checked after a step.
    deactivated.GetGameObject().SetActive(false);
    EXPECT_FALSE(b.IsRunning());
    World().Destroy(destroyed.GetGameObject());
    Driver().Step();
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(Runtime().Routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectsCannotStartRoutines) {
    Runner& runner = NewRunner("Asleep");
    runner.GetGameObject().SetActive(false);
    auto handle = runner.StartRoutine(runner.Frames("x", 1));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "'Asleep' is inactive"));
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

// Stop does not unwind the running body: the code after it still runs, giving "after-stop@1". The
// next co_await is where the routine ends, so "never" is not written in the later frames.
TEST_F(RoutineTest, ARoutineStoppedFromInsideEndsAtItsNextWait) {
    Runner& runner = NewRunner();
    Engine::RoutineHandle handle;
    handle = runner.StartRoutine(runner.StopsItself(&handle));
    Driver().StepFrames(3);
    EXPECT_THAT(TakeJournal(), ElementsAre("after-stop@1"));
    EXPECT_FALSE(handle.IsRunning());
}

// The exception does not reach the driver's caller. It becomes an error line naming the component
// type, the object and the exception's text.
TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
    Runner& runner = NewRunner("Broken");
    auto handle = runner.StartRoutine(runner.Failing());
    Driver().StepFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(Driver().Log().Contains(
        Engine::LogLevel::Error, "A routine of Tests.Runner on 'Broken' failed: routine broke"));
}

TEST_F(RoutineTest, WaitUntilIsCheckedEachFrame) {
    Runner& runner = NewRunner();
    bool ready = false;
    // The captures live in the lambda object, not in the coroutine frame. The lambda is therefore
    // kept in a local that outlives the routine; calling a temporary one would leave the body with
    // dangling captures.
    auto routine = [&runner, &ready]() -> Engine::Routine {
        co_await Engine::WaitUntil{[&ready] { return ready; }};
        runner.Mark("until");
    };
    runner.StartRoutine(routine());
    Driver().StepFrames(3);
    ready = true;
    Driver().Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("until@4"));
}

}  // namespace
}  // namespace EngineTests
