/*
 * Checks how a looping animator state keeps time with an audio clock: where it joins the cycle,
 * which event it delivers on joining and how late, and what a pause or a spell disabled does to
 * it. The tests step frames to a moment, create or switch dancers there, and read the events from
 * the one log that all event probes share. Taking the events empties that log, so each check sees
 * just what came since the last one. The final test plays the same state without a clock, on
 * scaled time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClock.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace AnimTests {
namespace {

// A state that follows the clock: A then B over a 2 s cycle, beats "one" at 0 and "two" at 1 s,
// on the mix's own clock (started with the engine, so its readings are seconds since start).
class AnimatorClockTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        WriteController("Dancer", Json::parse(R"({"states": [
            {"name": "Loop1", "loop": true, "followsClock": true,
             "frames": [{"sprite": "A", "duration": 1}, {"sprite": "B", "duration": 1}],
             "events": [{"time": 0, "function": "Beat", "argument": "one"},
                        {"time": 1, "function": "Beat", "argument": "two"}]}]})"));
        // Made before any frame is stepped, so the clock's readings match the time since start
        // that the tests count in.
        Clock = std::make_shared<Engine::AudioClock>(Runtime().GetAudio());
    }

    // A dancer that starts the loop now, keeping time with Clock unless told otherwise.
    Engine::Animator& Dancer(const std::string& name, bool onClock = true) {
        Engine::GameObject& object = World().CreateObject(name);
        object.AddComponent<Engine::SpriteRenderer>();
        object.AddComponent<EventProbe>();
        auto& animator = object.AddComponent<Engine::Animator>();
        // The clock is in place before the controller brings in the state that is to follow it.
        if (onClock) {
            animator.SetClock(Clock);
        }
        animator.SetController(Controller("Dancer"));
        return animator;
    }

    // Takes an absolute time since start, not a duration, and stops at the first frame that
    // reaches it. The margin absorbs rounding in the summed frame times.
    void AdvanceTo(double seconds) {
        while (Runtime().GetTime().UnscaledTimeSinceStart() < seconds - 1e-9) {
            Driver().Step();
        }
    }
    double Now() { return Runtime().GetTime().UnscaledTimeSinceStart(); }

    std::shared_ptr<Engine::AudioClock> Clock;
};

// The scale of 0.5 must not matter to the clock. At 2.5 s the 2 s cycle is 0.5 s into its second
// pass, so the newcomer gets "one" 0.5 s late; at 3.3 s the point is 1.3 s, so the next gets "two"
// 0.3 s late.
TEST_F(AnimatorClockTest, DancersJoinAtTheClocksPointDeliveringThePassedEventLateAtAnyTimeScale) {
    Runtime().GetTime().SetTimeScale(0.5f);
    AdvanceTo(2.5);
    const double first = Now();
    Engine::Animator& early = Dancer("Early");
    Driver().Step();
    std::vector<Received> joined = TakeEvents();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].Argument, "one") << "the cycle's first half began at 2 s";
    EXPECT_DOUBLE_EQ(joined[0].Offset, 0);
    EXPECT_NEAR(joined[0].Lateness, first - 2.0, 1e-9);
    EXPECT_EQ(Shown(early.GetGameObject()), "A");

    AdvanceTo(3.3);
    // Taking this beat also clears the log, so the next check finds the late dancer's event alone.
    ASSERT_EQ(TakeEvents().size(), 1u) << "the early one's beat at 3 s";
    const double second = Now();
    Engine::Animator& late = Dancer("Late");
    Driver().Step();
    joined = TakeEvents();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].Argument, "two");
    EXPECT_NEAR(joined[0].Lateness, second - 3.0, 1e-9);
    EXPECT_EQ(Shown(early.GetGameObject()), "B");
    EXPECT_EQ(Shown(late.GetGameObject()), "B") << "one clock, one point of the cycle";
    EXPECT_NEAR(late.CurrentStateTime(), early.CurrentStateTime(), 1e-12);

    // Both cross the next cycle's start at its real moment, on time.
    AdvanceTo(4.2);
    std::vector<Received> beats = TakeEvents();
    // One beat from each dancer, as both write to the same log.
    ASSERT_EQ(beats.size(), 2u);
    for (const Received& beat : beats) {
        EXPECT_EQ(beat.Argument, "one");
        EXPECT_NEAR(beat.Moment, 4.0, 1e-9);
        EXPECT_EQ(beat.Lateness, 0);
    }
    EXPECT_TRUE(early.FollowsClock());
    EXPECT_EQ(Complaints(), "");
}

TEST_F(AnimatorClockTest, WhileTheMixIsPausedTheDanceStandsAndGoesOnWhereItStood) {
    Engine::Animator& dancer = Dancer("Dancer");
    AdvanceTo(0.5);
    ASSERT_EQ(TakeEvents().size(), 1u) << "joined on the cycle's first beat";
    Runtime().SendAudioFocus(false);
    AdvanceTo(3.5);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Shown(dancer.GetGameObject()), "A");
    // This is the length of the pause only because a frame ends at 0.5 s, where the focus was
    // lost.
    const double held = Now() - 0.5;

    Runtime().SendAudioFocus(true);
    AdvanceTo(4.5);
    std::vector<Received> beats = TakeEvents();
    ASSERT_EQ(beats.size(), 1u);
    // The clock stood at 0.5 s for about 3 s, so its reading of 1 s, where "two" lies, falls at
    // about 4 s of real time.
    EXPECT_EQ(beats[0].Argument, "two");
    EXPECT_NEAR(beats[0].Moment, 1.0 + held, 1e-9) << "a second of the cycle, plus the pause";
}

// Disabled at 0.2 s and back at 5.2 s, the state has missed the beats at 1, 2, 3 and 4 s. It joins
// 1.2 s into the third pass and delivers just the latest beat, "two" from 5 s, about 0.2 s late.
TEST_F(AnimatorClockTest, AStateThatFellAPassBehindJoinsAgainRatherThanFireWhatItMissed) {
    Engine::Animator& dancer = Dancer("Dancer");
    AdvanceTo(0.2);
    // Drops the beat delivered on joining, which would otherwise be counted below.
    TakeEvents();
    dancer.SetEnabled(false);
    AdvanceTo(5.2);
    const double back = Now();
    dancer.SetEnabled(true);
    Driver().Step();
    std::vector<Received> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Argument, "two") << "the beat at 5 s";
    EXPECT_NEAR(events[0].Lateness, back - 5.0, 1e-9);
}

// The state still asks to follow a clock, but with none set it begins at its own zero. At half
// speed its event at 1 s comes 2 s of real time after the start, within the 2.1 s stepped here.
TEST_F(AnimatorClockTest, WithoutAClockTheStatePlaysOnScaledTimeFromItsBeginning) {
    Runtime().GetTime().SetTimeScale(0.5f);
    AdvanceTo(0.7);
    const double start = Now();
    Engine::Animator& dancer = Dancer("Dancer", false);
    AdvanceTo(start + 2.1);
    std::vector<Received> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Argument, "one");
    EXPECT_NEAR(events[0].Moment, start, 1e-9);
    EXPECT_EQ(events[1].Argument, "two");
    EXPECT_NEAR(events[1].Moment, start + 2.0, 1e-9) << "a second of the state at half speed";
    EXPECT_FALSE(dancer.FollowsClock());
}

}  // namespace
}  // namespace AnimTests
