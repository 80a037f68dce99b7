/*
 * Checks that the device clock turns pump fills and steady time into the moment heard, in seconds.
 * Run plays a script of fills and readings at instants counted from T0, so no test waits. A fill
 * moves time to what was delivered less one buffer; between fills time runs on, capped at what was
 * delivered, and readings never go back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/AudioPump.h"

namespace EngineTests {
namespace {

using Engine::AudioDeviceClock;
using Engine::AudioPump;

constexpr int Rate = 48000;  // 48 frames a millisecond
constexpr int Buffer = 1024;
constexpr int64_t Start = 96000;  // the mixer starts 2 s into the runtime's time

// Either a fill of `Fill` frames at `Ms`, or a reading at `Ms` that must give `Heard`.
struct Step {
    double Ms;
    int Fill = 0;
    int64_t Heard = 0;
    const char* Why = "";
};

class AudioDeviceClockTest : public ::testing::Test {
protected:
    // The clock is made once the mixer has its first frame, as a device makes it after
    // attaching.
    void SetUp() override {
        Mixer.Reset(Start);
        Clock.emplace(Pump, Rate, Buffer);
    }

    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            auto at = T0 + std::chrono::duration_cast<AudioPump::Clock::duration>(
                               std::chrono::duration<double, std::milli>(step.Ms));
            if (step.Fill > 0) {
                Buffers.resize(2 * static_cast<size_t>(step.Fill));
                Pump.Fill(Buffers.data(), step.Fill, at);
            } else {
                EXPECT_NEAR(Clock->Now(at), static_cast<double>(step.Heard) / Rate, 1e-9)
                    << "at " << step.Ms << " ms: " << step.Why;
            }
        }
    }

    // The pump is built on the mixer and the clock on the pump, so this order of declaration
    // matters; the clock is optional because SetUp makes it after the mixer's Reset.
    Engine::Mixer Mixer{Rate};
    AudioPump Pump{Mixer};
    std::optional<AudioDeviceClock> Clock;
    AudioPump::Clock::time_point T0 = AudioPump::Clock::now();
    std::vector<float> Buffers;
};

// The last steps with numbers, in frames after Start: the fill of 7 brings the total to 3079, and
// less 1024 that is 2055, below the 2096 already read at 216 ms, so 2096 holds. One ms later 2055
// + 48 = 2103 is past it and counts again.
TEST_F(AudioDeviceClockTest, FollowsWhatTheListenerHears) {
    Run({
        {0, 0, Start, "before any fill: the mixer's first frame"},
        {50, 0, Start, "nothing is played before the first callback"},
        {100, Buffer},
        {100, 0, Start, "the first buffer only starts playing"},
        {110, 0, Start + 480, "moved on by the steady clock between callbacks"},
        {200, 0, Start + Buffer, "a late callback holds time at what was delivered"},
        {210, Buffer},
        {205, 0, Start + Buffer, "an instant before the fill moves nothing"},
        {210, 0, Start + Buffer, "the late callback goes on where time stood"},
        {215, Buffer},
        {215, 0, Start + 2 * Buffer, "an early callback moves time on at once"},
        {216, 0, Start + 2 * Buffer + 48},
        {217, 7},
        {217, 0, Start + 2 * Buffer + 48, "never back, even when a small fill says less"},
        {218, 0, Start + 2 * Buffer + 7 + 48, "and on from the new fill"},
    });
}

TEST_F(AudioDeviceClockTest, ASmallFirstFillDoesNotGoBackBeforeTheStart) {
    Run({
        {0, 0, Start},
        {1, 7},
        {1, 0, Start, "7 frames less a whole buffer would be before the start"},
        {2, 0, Start},
    });
}

}  // namespace
}  // namespace EngineTests
