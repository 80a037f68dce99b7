/*
 * Writes controller descriptions as JSON into the test's content folder, loads them through the
 * resources and checks the states that come out. Good descriptions are checked for frame starts,
 * lengths, event order and the default state. Bad ones must load as null, with log lines that name
 * the file, the place in it and the problem. The last test hands such a failed controller to an
 * animator and steps frames to see that it stays idle.
 */
#include "engine/anim/AnimatorController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/anim/AnimTestSupport.h"

namespace AnimTests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adds nothing of its own; the sprites A to D that the descriptions name come from AnimFixture.
class AnimatorControllerTest : public AnimFixture {};

TEST_F(AnimatorControllerTest, LoadsStatesFramesAndEventsInTimeOrder) {
    // "Loop1" mixes frames timed by the frame rate with one that has its own duration. Its events
    // are written out of order, two of them at the same time, with text, whole, fractional and
    // absent arguments, and the last lies exactly at the state's length, which is still allowed.
    WriteController("Hero", Json::parse(R"({
        "defaultState": "Loop1",
        "states": [
            {"name": "Appear", "frameRate": 4, "frames": ["A", "B", "C"]},
            {"name": "Loop1", "loop": true, "length": 2, "frameRate": 2,
             "frames": ["A", {"sprite": "B", "duration": 1}, "C"],
             "events": [{"time": 1.5, "function": "Beat", "argument": "late"},
                        {"time": 0, "function": "Beat", "argument": 2},
                        {"time": 1.5, "function": "Beat", "argument": 0.25},
                        {"time": 2, "function": "Beat"}]}]})"));
    auto controller = Controller("Hero");
    ASSERT_NE(controller, nullptr) << Complaints();
    EXPECT_EQ(Controller("Hero"), controller) << "loaded once and shared";
    EXPECT_EQ(controller->DefaultState().Name, "Loop1");

    const Engine::AnimatorState* appear = controller->FindState("Appear");
    ASSERT_NE(appear, nullptr);
    EXPECT_FALSE(appear->Loop);
    // Three frames at 4 per second last 0.25 s each, so B covers 0.25 to 0.5 s. Asking at 0.75 s,
    // the very end, still gives the last frame, C.
    EXPECT_DOUBLE_EQ(appear->Length, 0.75) << "the frames' total";
    EXPECT_EQ(appear->FrameAt(0.3).Sprite, SpriteNamed("B"));
    EXPECT_EQ(appear->FrameAt(0.75).Sprite, SpriteNamed("C"));

    const Engine::AnimatorState& loop = controller->DefaultState();
    EXPECT_TRUE(loop.Loop);
    EXPECT_DOUBLE_EQ(loop.Length, 2);
    std::vector<double> starts;
    for (const auto& frame : loop.Frames) {
        starts.push_back(frame.Start);
    }
    // At 2 frames per second A lasts 0.5 s; B's own duration of 1 s overrides the rate, so C
    // starts at 1.5 s.
    EXPECT_THAT(starts, ElementsAre(0, 0.5, 1.5));
    EXPECT_EQ(loop.FrameAt(0.49).Sprite, SpriteNamed("A"));
    EXPECT_EQ(loop.FrameAt(1.49).Sprite, SpriteNamed("B"));
    EXPECT_EQ(loop.FrameAt(1.99).Sprite, SpriteNamed("C")) << "the last frame holds to the end";

    std::vector<std::string> arguments;
    for (const auto& event : loop.Events) {
        // to_string writes six decimals, hence "0.000000" for time 0; an event without an argument
        // holds no value and shows as "none".
        arguments.push_back(std::to_string(event.Time) + " " + event.Argument.value_or("none"));
    }
    // The two events at 1.5 s keep the order they were written in, so "late" stays ahead of 0.25.
    // Number arguments arrive as text.
    EXPECT_THAT(arguments,
                ElementsAre("0.000000 2", "1.500000 late", "1.500000 0.25", "2.000000 none"));
    EXPECT_EQ(Controller("Nothing"), nullptr);
    EXPECT_EQ(Complaints(), "") << "a missing controller is the caller's to report";
}

TEST_F(AnimatorControllerTest, TheFirstStateIsTheDefaultWithoutADefaultState) {
    // The nested braces make a JSON object with the single member "states", so there is no
    // "defaultState" to go by.
    WriteController("Plain", {{"states", Json::parse(R"([
        {"name": "First", "frames": [{"sprite": "A", "duration": 1}]},
        {"name": "Second", "frames": [{"sprite": "B", "duration": 1}]}])")}});
    auto controller = Controller("Plain");
    ASSERT_NE(controller, nullptr) << Complaints();
    EXPECT_EQ(controller->DefaultState().Name, "First");
}

TEST_F(AnimatorControllerTest, BadDescriptionsLoadAsNoneNamingTheFileAndTheProblem) {
    // Builds a state that is valid by itself, two frames at 2 per second and so 1.0 s long, and
    // puts the extra members inside it. That length is what makes a "length" of 0.5 too short and
    // an event at 1.5 s too late. A member given twice takes its last value, which is how the bad
    // frame rate replaces the good one.
    auto state = [](const char* extra) {
        return Json::parse(
            std::string(R"({"states": [{"name": "S", "frameRate": 2, "frames": ["A", "B"])") +
            extra + "}]}");
    };
    // Each case breaks one rule. The problem text is matched as a part of the log, so it can leave
    // out the path in front of it, and the label tells which case failed.
    struct Case {
        std::string Label;
        Json Description;
        std::string Problem;
    } cases[] = {
        {"not an object", Json::array(), "must be a JSON object"},
        {"no states", Json::parse(R"({"states": []})"), "states: must be a list of at least one"},
        {"no frames", Json::parse(R"({"states": [{"name": "S", "frames": []}]})"),
         "states[0] \"S\".frames: has no frames"},
        {"no name", Json::parse(R"({"states": [{"frameRate": 1, "frames": ["A"]}]})"),
         "states[0]: a state needs a \"name\""},
        {"unknown sprite",
         Json::parse(R"({"states": [{"name": "S", "frameRate": 2, "frames": ["A", "Zed"]}]})"),
         "states[0] \"S\".frames[1]: unknown sprite 'Zed'"},
        {"no duration", Json::parse(R"({"states": [{"name": "S", "frames": ["A"]}]})"),
         "frames[0]: has no \"duration\" and the state no \"frameRate\""},
        {"zero duration",
         Json::parse(R"({"states": [{"name": "S", "frames": [{"sprite": "A", "duration": 0}]}]})"),
         "frames[0].duration: must be positive"},
        {"bad frame rate", state(R"(, "frameRate": -3)"), "frameRate: must be positive"},
        {"short length", state(R"(, "length": 0.5)"),
         "length: is 0.5 s, shorter than its frames (1.0 s)"},
        {"negative time", state(R"(, "events": [{"time": -0.5, "function": "Beat"}])"),
         "events[0].time: must not be negative (-0.5 s)"},
        {"late event", state(R"(, "events": [{"time": 1.5, "function": "Beat"}])"),
         "events[0].time: is 1.5 s, beyond the state's length (1.0 s)"},
        {"no function", state(R"(, "events": [{"time": 0}])"),
         "events[0]: an event needs a \"function\""},
        {"flag argument",
         state(R"(, "events": [{"time": 0, "function": "Beat", "argument": true}])"),
         "argument: must be a number or a string, not boolean"},
        {"loop as text", state(R"(, "loop": "yes")"), "loop: must be true or false"},
        {"clock as text", state(R"(, "loop": true, "followsClock": 1)"),
         "followsClock: must be true or false, not number"},
        {"clock without a loop", state(R"(, "followsClock": true)"),
         "followsClock: only a looping state can follow the clock"},
        {"unknown member", state(R"(, "speed": 2)"), "states[0] \"S\": unknown member \"speed\""},
        {"twin states", Json::parse(R"({"states": [{"name": "S", "frameRate": 1, "frames": ["A"]},
                                                 {"name": "S", "frameRate": 1, "frames": ["B"]}]})"),
         "states[1]: a second state is named \"S\""},
        {"unknown default",
         Json::parse(
             R"({"defaultState": "Gone", "states": [{"name": "S", "frameRate": 1, "frames": ["A"]}]})"),
         "defaultState: names no state: \"Gone\""},
    };
    for (const Case& c : cases) {
        // Without this, lines from an earlier case could satisfy the checks of a later one.
        Driver().Log().Clear();
        // The reference points into the array, so the subtraction gives the case's index: "no
        // states" becomes "Bad1". A loaded controller is shared by name, so each case gets a name
        // of its own.
        std::string name = "Bad" + std::to_string(&c - cases);
        WriteController(name, c.Description);
        EXPECT_EQ(Controller(name), nullptr) << c.Label;
        std::string file = (Content.Path / "anim" / (name + ".controller.json")).string();
        // The log has to hold the full path of the file followed by a colon, then the problem, and
        // also a line with the controller's resource name.
        EXPECT_THAT(Complaints(), HasSubstr(file + ": ")) << c.Label;
        EXPECT_THAT(Complaints(), HasSubstr(c.Problem)) << c.Label;
        EXPECT_THAT(Complaints(),
                    HasSubstr("The animator controller '" + name + "' failed to load"))
            << c.Label;
    }
    Driver().Log().Clear();
    // Here the text is cut off and isn't JSON at all, so the failure comes from parsing rather
    // than from checking the description.
    Content.Write("anim/Broken.controller.json", "{\"states\": [");
    EXPECT_EQ(Controller("Broken"), nullptr);
    EXPECT_THAT(Complaints(), HasSubstr("Broken.controller.json"));
}

// The controller is null when the animator receives it, so Play finds no state to start. The
// sprite set by hand has to survive the three frames, and the animator must report no controller
// and an empty state name.
TEST_F(AnimatorControllerTest, AFailedControllerLeavesTheAnimatorIdleAndTheGameGoingOn) {
    WriteController("Bad", Json::parse(R"({"states": [{"name": "S", "frames": []}]})"));
    Engine::Animator& animator = Animated("Bad");
    animator.GetComponent<Engine::SpriteRenderer>()->SetSprite(SpriteNamed("D"));
    animator.Play("S");
    Driver().StepFrames(3);
    EXPECT_THAT(Complaints(), HasSubstr("The animator controller 'Bad' failed to load"));
    EXPECT_EQ(animator.Controller(), nullptr);
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_EQ(Shown(animator.GetGameObject()), "D") << "an idle animator leaves the sprite alone";
}

}  // namespace
}  // namespace AnimTests
