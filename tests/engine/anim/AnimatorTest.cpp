/*
 * Steps animators built from small JSON controllers through frames of chosen length, then checks
 * the sprite showing, the state's clock and the events received. Events pile up until TakeEvents
 * drains them, so a test that calls it in passing checks later just what fired since. Each event
 * carries its frame's number and an offset in real seconds from that frame's start, which places
 * it inside a long frame. Some tests add a rival writer of sprites or let a handler change the
 * animator in mid-frame.
 */
#include "engine/anim/Animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace AnimTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes sprite D in every Update, as game code does before the animation runs.
class SpriteWriter final : public Engine::Component {
    ENGINE_TYPE("Tests.SpriteWriter")
public:
    std::shared_ptr<Engine::Sprite> Written;

protected:
    void Update() override { GetComponent<Engine::SpriteRenderer>()->SetSprite(Written); }
};

std::vector<std::string> Arguments(const std::vector<Received>& events) {
    std::vector<std::string> arguments;
    for (const Received& event : events) {
        arguments.push_back(event.Argument);
    }
    return arguments;
}

std::vector<double> Offsets(const std::vector<Received>& events) {
    std::vector<double> offsets;
    for (const Received& event : events) {
        offsets.push_back(event.Offset);
    }
    return offsets;
}

// Whole, half and quarter seconds are exact in binary, so tests that step by them compare exactly;
// lengths such as 2.6 or 0.4 are not, and their offsets need this slack.
MATCHER_P(Near, expected, "") {
    (void)result_listener;
    return std::abs(arg - expected) < 1e-9;
}

class AnimatorTest : public AnimFixture {
protected:
    // An animator begins in the first state listed, so tests on Hero start in Loop1 without a call
    // to Play. Once has no loop key, and its second event sits exactly at its length, 2 frames at
    // 2 a second = 1 s.
    void SetUp() override {
        AnimFixture::SetUp();
        // Loop1: A B C D over 1 s with beats at 0 and 0.5; Once: A B over 1 s.
        WriteController("Hero", Json::parse(R"({"states": [
            {"name": "Loop1", "loop": true, "frameRate": 4, "frames": ["A", "B", "C", "D"],
             "events": [{"time": 0, "function": "Beat", "argument": "start"},
                        {"time": 0.5, "function": "Beat", "argument": "half"}]},
            {"name": "Once", "frameRate": 2, "frames": ["A", "B"],
             "events": [{"time": 0, "function": "Beat", "argument": "first"},
                        {"time": 1, "function": "Beat", "argument": "last"}]},
            {"name": "Idle", "loop": true, "frameRate": 2, "frames": ["C"]}]})"));
    }
};

TEST_F(AnimatorTest, EventsFireAtTheStartAndOncePerPass) {
    Engine::Animator& animator = Animated("Hero");
    EXPECT_EQ(animator.CurrentStateName(), "Loop1") << "the first state is the default";
    std::vector<std::string> shown;
    for (int frame = 0; frame < 6; ++frame) {
        Driver().Step(0.25);
        shown.push_back(Shown(animator.GetGameObject()));
    }
    // The sprite is chosen from the time after the step: the first frame ends at 0.25 s, and 0.25
    // * 4 = 1 gives B, not A. The fourth ends at 1 s, which wraps to 0 and shows A.
    EXPECT_THAT(shown, ElementsAre("B", "C", "D", "A", "B", "C"));
    std::vector<Received> events = TakeEvents();
    EXPECT_THAT(Arguments(events), ElementsAre("start", "half", "start", "half"));
    std::vector<int64_t> frames;
    for (const Received& event : events) {
        frames.push_back(event.Frame);
    }
    EXPECT_THAT(frames, ElementsAre(1, 2, 4, 6)) << "a wrap that lands on the end fires at once";
    // An event exactly at a frame's end belongs to that frame, with the whole step as its offset:
    // half at 0.5 s comes in frame 2, at 0.25. It doesn't fire again in frame 3, which starts at
    // the same instant.
    EXPECT_THAT(Offsets(events), ElementsAre(0, 0.25, 0.25, 0.25));
    EXPECT_DOUBLE_EQ(animator.CurrentStateTime(), 0.5);
    EXPECT_DOUBLE_EQ(animator.StateElapsed(), 1.5);
}

TEST_F(AnimatorTest, AFrameLongerThanTheStateFiresEachEventOncePerPassInTimeOrder) {
    Engine::Animator& animator = Animated("Hero");
    // 2.6 s holds two whole passes and 0.6 s of a third, so both beats fire three times within one
    // frame. The sprite comes from the end alone: 0.6 * 4 = 2.4 gives index 2, C.
    Driver().Step(2.6);
    std::vector<Received> events = TakeEvents();
    EXPECT_THAT(Arguments(events), ElementsAre("start", "half", "start", "half", "start", "half"));
    EXPECT_THAT(Offsets(events),
                ElementsAre(Near(0), Near(0.5), Near(1), Near(1.5), Near(2), Near(2.5)));
    EXPECT_NEAR(animator.CurrentStateTime(), 0.6, 1e-12);
    EXPECT_EQ(Shown(animator.GetGameObject()), "C");
    Driver().Step(0.4);
    events = TakeEvents();
    EXPECT_THAT(Arguments(events), ElementsAre("start"));
    EXPECT_THAT(Offsets(events), ElementsAre(Near(0.4)));
}

TEST_F(AnimatorTest, AStateThatDoesNotLoopStopsOnItsLastFrameAndFiresItsEndOnce) {
    Engine::Animator& animator = Animated("Hero");
    animator.Play("Once");
    for (int frame = 0; frame < 4; ++frame) {
        Driver().Step(0.5);
    }
    std::vector<Received> events = TakeEvents();
    EXPECT_THAT(Arguments(events), ElementsAre("first", "last"));
    // The state ends with the second step, so last fires there at offset 0.5; the third and fourth
    // steps add nothing. At 1 s the index would be 1 * 2 = 2, past the two frames, hence the hold
    // on B.
    EXPECT_THAT(Offsets(events), ElementsAre(0, 0.5));
    EXPECT_TRUE(animator.IsFinished());
    EXPECT_DOUBLE_EQ(animator.CurrentStateTime(), 1);
    EXPECT_EQ(Shown(animator.GetGameObject()), "B");
}

TEST_F(AnimatorTest, ATimeScaleOfZeroFreezesAndOffsetsAreRealTime) {
    Runtime().GetTime().SetTimeScale(0);
    Engine::Animator& animator = Animated("Hero");
    Driver().Step(1);
    Driver().Step(1);
    EXPECT_THAT(TakeEvents(), IsEmpty()) << "not even the start fires while time stands still";
    EXPECT_EQ(animator.StateElapsed(), 0);
    EXPECT_EQ(Shown(animator.GetGameObject()), "A") << "the first frame shows all the same";

    Runtime().GetTime().SetTimeScale(0.5f);
    Driver().Step(1);  // 0.5 s of game time
    Driver().Step(1);
    std::vector<Received> events = TakeEvents();
    EXPECT_THAT(Arguments(events), ElementsAre("start", "half", "start"));
    // At half speed, 0.5 s of state time is 1 s into the real frame, and the wrap at the end of
    // the next frame is again 1 s in. The two frozen seconds count in Moment, so the beats fall at
    // 2, 3 and 4.
    EXPECT_THAT(Offsets(events), ElementsAre(Near(0), Near(1), Near(1)));
    std::vector<double> moments;
    for (const Received& event : events) {
        moments.push_back(event.Moment);
    }
    EXPECT_THAT(moments, ElementsAre(Near(2), Near(3), Near(4)));
}

TEST_F(AnimatorTest, ACrossFadeRestartsAStateThatIsAlreadyPlaying) {
    Engine::Animator& animator = Animated("Hero");
    // 0.375 s tells a restart from a state that went on: without one, the next 0.25 s would lead
    // to 0.625, firing half and showing C instead of start and B.
    Driver().Step(0.375);
    TakeEvents();
    animator.CrossFade("Loop1", 0.1f);
    EXPECT_EQ(animator.CurrentStateTime(), 0);
    EXPECT_FLOAT_EQ(animator.CrossFadeDuration(), 0.1f);
    Driver().Step(0.25);
    std::vector<Received> events = TakeEvents();
    EXPECT_THAT(Arguments(events), ElementsAre("start"));
    EXPECT_THAT(Offsets(events), ElementsAre(0));
    EXPECT_EQ(Shown(animator.GetGameObject()), "B");

    animator.CrossFade("Idle", 0.1f);
    Driver().Step(0.25);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(Shown(animator.GetGameObject()), "C") << "the target's first frame, no blend";
}

TEST_F(AnimatorTest, EmptyAndUnknownStateNamesChangeNothing) {
    Engine::Animator& animator = Animated("Hero");
    Driver().Step(0.25);
    TakeEvents();
    // None of these calls may restart the state: after a restart the next step would fire start
    // rather than half.
    animator.Play("");
    animator.CrossFade("", 0.1f);
    animator.Play("Nope");
    animator.CrossFade("Nope", 0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Loop1");
    EXPECT_DOUBLE_EQ(animator.CurrentStateTime(), 0.25);
    Driver().Step(0.25);
    EXPECT_THAT(Arguments(TakeEvents()), ElementsAre("half")) << "the state went on, not over";

    auto& bare = World().CreateObject("Bare").AddComponent<Engine::Animator>();
    bare.Play("Loop1");
    bare.CrossFade("", 0.1f);
    Driver().Step(0.25);
    EXPECT_EQ(bare.CurrentStateName(), "");
    EXPECT_EQ(Complaints(), "");
}

TEST_F(AnimatorTest, TheAnimationsSpriteWinsOverOneWrittenInUpdateWhileItIsEnabled) {
    Engine::Animator& animator = Animated("Hero");
    auto& writer = animator.GetGameObject().AddComponent<SpriteWriter>();
    writer.Written = SpriteNamed("D");
    Driver().Step(0.25);
    EXPECT_EQ(Shown(animator.GetGameObject()), "B");
    EXPECT_TRUE(animator.CoversSprite()) << "every frame of Loop1 has a sprite";
    TakeEvents();

    animator.SetEnabled(false);
    EXPECT_FALSE(animator.CoversSprite());
    Driver().Step(0.25);
    EXPECT_EQ(Shown(animator.GetGameObject()), "D");
    EXPECT_DOUBLE_EQ(animator.CurrentStateTime(), 0.25) << "a disabled animator stands still";
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_EQ(Runtime().GetAnimation().AnimatorCount(), 0u);

    animator.SetEnabled(true);
    // 0.25 + 0.25 = 0.5 fires half without a new start, so enabling resumes the state instead of
    // entering it afresh.
    Driver().Step(0.25);
    EXPECT_EQ(Shown(animator.GetGameObject()), "C");
    EXPECT_THAT(Arguments(TakeEvents()), ElementsAre("half")) << "it goes on where it stood";
}

TEST_F(AnimatorTest, AFrameWithoutASpriteLeavesTheSpriteToWhoeverWroteIt) {
    WriteController("Entrance", Json::parse(R"({"states": [
        {"name": "Appear", "length": 0.5, "frames": [{"sprite": null, "duration": 0.5}],
         "events": [{"time": 0.25, "function": "Beat", "argument": "popped"}]},
        {"name": "Loop1", "loop": true, "frameRate": 4, "frames": ["A", "B", "C", "D"]}]})"));
    Engine::Animator& animator = Animated("Entrance");
    auto& writer = animator.GetGameObject().AddComponent<SpriteWriter>();
    writer.Written = SpriteNamed("D");
    // 0.3 s passes the event at 0.25 but not the length of 0.5, so the checks fall while Appear is
    // still current.
    Driver().Step(0.3);
    EXPECT_EQ(Shown(animator.GetGameObject()), "D");
    EXPECT_THAT(Arguments(TakeEvents()), ElementsAre("popped"));
    EXPECT_FALSE(animator.CoversSprite()) << "a frame without a sprite leaves code's showing";

    animator.CrossFade("Loop1", 0);
    EXPECT_TRUE(animator.CoversSprite());
    Driver().Step(0.25);
    EXPECT_EQ(Shown(animator.GetGameObject()), "B");
    EXPECT_EQ(Complaints(), "");
}

TEST_F(AnimatorTest, AHandlerThatChangesTheStateEndsThatFramesEvents) {
    WriteController("Other", Json::parse(R"({"states": [{"name": "Solo", "frameRate": 1,
        "frames": ["D"], "events": [{"time": 0, "function": "Beat", "argument": "solo"}]}]})"));
    // NextFrame holds the arguments expected from the step after the switch. With StopAnimator, Go
    // stays the current state but its sprite A is not showing.
    struct Case {
        std::string Function;
        std::string Argument;
        std::string StateAfter;
        std::string ShownAfter;
        std::vector<std::string> NextFrame;
    } cases[] = {
        {"FadeTo", "Idle", "Idle", "C", {}},
        {"FadeTo", "Go", "Go", "A", {"Go"}},  // back to its own start
        {"Swap", "", "Solo", "D", {"solo"}},
        {"StopAnimator", "", "Go", "", {}},
    };
    for (const Case& c : cases) {
        std::string name = "Switch" + std::to_string(&c - cases);
        Json event = {{"time", 0}, {"function", c.Function}};
        if (!c.Argument.empty()) {
            event["argument"] = c.Argument;
        }
        WriteController(
            name,
            {{"states",
              {{{"name", "Go"},
                {"loop", true},
                {"frameRate", 1},
                {"frames", {"A"}},
                {"events", {event, {{"time", 0.5}, {"function", "Beat"}, {"argument", "after"}}}}},
               {{"name", "Idle"}, {"frameRate", 1}, {"frames", {"C"}}}}}});
        Engine::Animator& animator = Animated(name, name);
        animator.GetComponent<EventProbe>()->SwapTo = Controller("Other");
        // Left alone, Go would fire six events in 2.5 s, at 0, 0.5, 1, 1.5, 2 and 2.5. The handler
        // at 0 must cut off the other five. The new state's own event at 0 doesn't fire in this
        // frame either; it arrives with the next step.
        Driver().Step(2.5);
        std::vector<Received> events = TakeEvents();
        ASSERT_EQ(events.size(), 1u) << c.Function << " " << c.Argument;
        EXPECT_EQ(events[0].Function, c.Function);
        EXPECT_EQ(animator.CurrentStateName(), c.StateAfter) << c.Function << " " << c.Argument;
        EXPECT_EQ(Shown(animator.GetGameObject()), c.ShownAfter) << c.Function << " " << c.Argument;
        Driver().Step(0.25);
        EXPECT_EQ(Arguments(TakeEvents()), c.NextFrame) << c.Function << " " << c.Argument;
        Engine::Destroy(animator.GetGameObject());
        // A step of no length lets the destroyed object go at the end of a frame, so its animator
        // can't add events to the next case.
        Driver().Step(0);
    }
    EXPECT_EQ(Complaints(), "");
}

TEST_F(AnimatorTest, AHandlerMayDestroyItsObject) {
    WriteController("Doom", Json::parse(R"({"states": [{"name": "Go", "loop": true,
        "frameRate": 1, "frames": ["A"], "events": [{"time": 0, "function": "DestroyObject"}]}]})"));
    Engine::Animator& animator = Animated("Doom", "Doomed");
    // The plain reference dangles once the step has destroyed the object, so the later checks go
    // through this Ref and the object's name.
    Engine::Ref<Engine::Animator> watch(animator);
    Driver().Step(2.5);  // three passes, but the first one's event ends the object
    EXPECT_FALSE(watch) << "gone at the end of the frame";
    EXPECT_EQ(World().FindObject("Doomed"), nullptr);
    EXPECT_EQ(Runtime().GetAnimation().AnimatorCount(), 0u);
    EXPECT_THAT(Arguments(TakeEvents()), ElementsAre(""));
    Driver().Step(2);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(AnimatorTest, AnHourOfFramesKeepsEveryPassOnItsBeat) {
    WriteController("Beat", Json::parse(R"({"states": [{"name": "Go", "loop": true,
        "frames": [{"sprite": "A", "duration": 0.7}],
        "events": [{"time": 0, "function": "Beat", "argument": "pass"}]}]})"));
    Animated("Beat");
    const int frames = 60 * 60 * 60;
    Driver().StepFrames(frames);
    std::vector<Received> events = TakeEvents();
    // 3600 / 0.7 = 5142.86, so 5142 passes end within the hour; the one added is the event at time
    // 0.
    ASSERT_EQ(events.size(), static_cast<size_t>(std::floor(3600 / 0.7)) + 1);
    double worst = 0;
    // Beat k is due at k * 0.7 s. Frames count from 1, hence the 1 taken off: beat 1 falls on the
    // end of frame 42, 41 / 60 + 1 / 60 = 0.7, the same moment as offset 0 of frame 43.
    for (size_t k = 0; k < events.size(); ++k) {
        // The frame's start from its number, not from a sum of deltas.
        double moment = static_cast<double>(events[k].Frame - 1) / 60 + events[k].Offset;
        worst = std::max(worst, std::abs(moment - static_cast<double>(k) * 0.7));
    }
    EXPECT_LT(worst, 1e-9);
}

}  // namespace
}  // namespace AnimTests
