#include "game/stage/GlimmoLoopClock.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/stage/StageSlotFixture.h"

namespace GameTests {
namespace {

class GlimmoLoopClockTest : public StageSlotFixture {
protected:
    // A stage clock over the fixture's character data, woken as its scene would wake it.
    GlimmoEncore::GlimmoLoopClock& WakeClock(const std::string& name) {
        Engine::GameObject& object = Driver().GetWorld().CreateObject(name);
        object.SetActive(false);
        auto& clock = object.AddComponent<GlimmoEncore::GlimmoLoopClock>();
        clock.glimmo = Data();
        object.SetActive(true);
        return clock;
    }
};

// Every loop of a chapter has one length; the clock says so when its scene loads, naming the
// clip that would drift out of step.
TEST_F(GlimmoLoopClockTest, AClipOfAnotherLengthIsNamedWhenTheStageLoads) {
    StartStage();
    const int64_t loop = Character(0).sound->Frames();
    EXPECT_EQ(WakeClock("Even").LoopFrames(), loop);
    EXPECT_EQ(Complaints(), "");

    Content.Write("audio/Long.wav",
                  AudioTests::MakeWav(AudioTests::FloatMono,
                                      AudioTests::Impulse(static_cast<int>(loop) + 7)));
    Character(2).sound2 = Runtime().GetResources().Load<Engine::AudioClip>("Long");
    WakeClock("Uneven");
    const std::string complaints = Complaints();
    EXPECT_NE(
        complaints.find("GlimmoLoopClock 'Uneven': the clip 'Long' is " + std::to_string(loop + 7) +
                        " samples long, not the stage's loop of " + std::to_string(loop)),
        std::string::npos)
        << complaints;
}

}  // namespace
}  // namespace GameTests
