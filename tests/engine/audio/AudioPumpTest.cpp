#include "engine/audio/AudioPump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using Engine::AudioPump;

constexpr int PumpRate = 48000;
constexpr int FrameFrames = 480;  // mixer frames in one engine frame of 10 ms
// Odd and changing, from a single frame to several engine frames at once.
const std::vector<int> BufferSizes = {1, 7, 333, 1024, 4097, 13, 2, 999, 64, 511, 3000, 17};

// A runtime whose mixer a pump pulls like a device callback, with one-shots of an impulse
// clip started inside chosen frames.
class AudioPumpTest : public EngineFixture {
protected:
    void Configure(Engine::HeadlessOptions& options) override { options.FrameDelta = 0.01; }

    void SetUp() override {
        EngineFixture::SetUp();
        Impulse = std::make_shared<Engine::AudioClip>(1, PumpRate, std::vector<float>{1, 0, 0, 0});
        Runtime().AddFrameHook(Engine::FrameStage::Input, [this] { StartDueShots(); });
    }
    void TearDown() override {
        Pump.reset();
        EngineFixture::TearDown();
    }

    Engine::AudioSystem& Audio() { return Runtime().GetAudio(); }
    void AttachPump() {
        ASSERT_TRUE(Audio().AttachDevice());
        Pump = std::make_unique<AudioPump>(Audio().GetMixer());
    }

    // A one-shot in engine frame `frame` (1 is the first): it is due at the frame's start plus
    // the scheduling latency.
    void ShotInFrame(int64_t frame) {
        ShotFrames.push_back(frame);
        Expected.push_back((frame - 1) * FrameFrames + Audio().SchedulingLatency());
    }
    void StartDueShots() {
        int64_t frame = Runtime().GetTime().FrameCount();
        if (std::find(ShotFrames.begin(), ShotFrames.end(), frame) != ShotFrames.end()) {
            Audio().PlayOneShot(Audio().NewSourceId(), Impulse, 0.5f, 1.0f);
        }
    }

    // Fills in the sizes of BufferSizes, over and over, up to `frames` in all.
    void FillTo(std::vector<float>& mix, int64_t frames) {
        for (size_t i = 0; mix.size() / 2 < static_cast<size_t>(frames); ++i) {
            FillNext(mix, BufferSizes[i % BufferSizes.size()]);
        }
    }
    void FillNext(std::vector<float>& mix, int frames) {
        size_t at = mix.size();
        mix.resize(at + 2 * static_cast<size_t>(frames));
        Pump->Fill(mix.data() + at, frames);
    }

    // Every frame of the mix (from mixer frame 0) that is not silent, with its left sample.
    static std::map<int64_t, float> Onsets(const std::vector<float>& mix) {
        std::map<int64_t, float> onsets;
        for (size_t i = 0; i < mix.size() / 2; ++i) {
            if (mix[2 * i] != 0 || mix[2 * i + 1] != 0) {
                onsets[static_cast<int64_t>(i)] = mix[2 * i];
            }
        }
        return onsets;
    }
    std::map<int64_t, float> ExpectedOnsets() const {
        std::map<int64_t, float> onsets;
        for (int64_t frame : Expected) {
            onsets[frame] = 0.5f;
        }
        return onsets;
    }

    std::shared_ptr<Engine::AudioClip> Impulse;
    std::unique_ptr<AudioPump> Pump;
    std::vector<int64_t> ShotFrames;
    std::vector<int64_t> Expected;
};

TEST_F(AudioPumpTest, OnsetsLandOnTheirSamplesWhateverTheBufferSizes) {
    AttachPump();
    for (int64_t frame : {1, 2, 5, 11, 12, 30, 47}) {
        ShotInFrame(frame);
    }
    Driver().StepFrames(50);
    std::vector<float> mix;
    FillTo(mix, 50 * FrameFrames);

    EXPECT_EQ(Onsets(mix), ExpectedOnsets());
    EXPECT_EQ(Pump->NextFrame(), static_cast<int64_t>(mix.size() / 2));
}

TEST_F(AudioPumpTest, CommandsArrivingMidStreamStillLandOnTheirSamples) {
    AttachPump();
    Audio().SetSchedulingLatency(1024 + PumpRate / 30);
    for (int64_t frame = 1; frame <= 60; frame += 3) {
        ShotInFrame(frame);
    }
    // The filling thread stays behind the frames' real time, as a device does, so every
    // command reaches the mixer before its frame is rendered, but only just.
    std::atomic<int64_t> allowed{0};
    std::vector<float> mix;
    std::thread device([&] {
        // Past the last shot's frame: the 58th frame's start plus the latency.
        for (size_t i = 0; mix.size() / 2 < 60 * FrameFrames + 4000; ++i) {
            int frames = BufferSizes[i % BufferSizes.size()];
            while (Pump->NextFrame() + frames > allowed.load()) {
                std::this_thread::yield();
            }
            FillNext(mix, frames);
        }
    });
    for (int frame = 1; frame <= 60; ++frame) {
        Driver().Step();
        allowed.store(frame * FrameFrames);
    }
    allowed.store(std::numeric_limits<int64_t>::max() / 2);
    device.join();

    EXPECT_EQ(Onsets(mix), ExpectedOnsets());
}

TEST_F(AudioPumpTest, TheCopyHoldsWhatWasFilledAndDropsWhatDoesNotFit) {
    // A looping ramp, so every copied sample is worth checking.
    std::vector<float> ramp(37);
    for (size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<float>(i + 1) / 100.0f;
    }
    Driver().StepFrames(3);
    AttachPump();
    const int64_t start = Pump->NextFrame();
    Audio().Play(Audio().NewSourceId(), std::make_shared<Engine::AudioClip>(1, PumpRate, ramp),
                 true, 1.0f);
    Driver().Step();

    Pump->StartCopy(1000);
    std::vector<float> filled;
    std::vector<float> taken;
    std::vector<float> block(2 * 256);
    int64_t expectedFirst = start;
    // Round after round, so the ring wraps many times over.
    for (int round = 0; round < 20; ++round) {
        for (int frames : {7, 333, 13, 200}) {
            FillNext(filled, frames);
        }
        int64_t first = 0;
        while (int frames = Pump->TakeCopied(block.data(), 256, first)) {
            ASSERT_EQ(first, expectedFirst);
            expectedFirst += frames;
            taken.insert(taken.end(), block.begin(), block.begin() + 2 * frames);
        }
    }
    EXPECT_EQ(taken, filled);
    EXPECT_TRUE(std::any_of(filled.begin(), filled.end(), [](float x) { return x != 0; }));
    EXPECT_EQ(Pump->DroppedFrames(), 0);

    // The main thread stalls: the second fill does not fit and is dropped at once, whole; what
    // follows it is copied again, at its own frame.
    const int64_t stalled = Pump->NextFrame();
    std::vector<float> kept;
    FillNext(kept, 600);
    std::vector<float> lost;
    FillNext(lost, 600);
    EXPECT_EQ(Pump->DroppedFrames(), 600);
    std::vector<float> after;
    FillNext(after, 50);

    std::vector<float> out(2 * 1000);
    int64_t first = 0;
    ASSERT_EQ(Pump->TakeCopied(out.data(), 1000, first), 600) << "stops at the gap";
    EXPECT_EQ(first, stalled);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), out.begin()));
    ASSERT_EQ(Pump->TakeCopied(out.data(), 1000, first), 50);
    EXPECT_EQ(first, stalled + 1200);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), out.begin()));

    // Stopped: later fills are not copied.
    Pump->StopCopy();
    FillNext(after, 50);
    EXPECT_EQ(Pump->TakeCopied(out.data(), 1000, first), 0);
}

TEST_F(AudioPumpTest, AnEmptyFillChangesNothing) {
    AttachPump();
    float none[2] = {};
    Pump->Fill(none, 0);
    EXPECT_EQ(Pump->Fills(), 0);
    EXPECT_EQ(Pump->NextFrame(), 0);
}

TEST_F(AudioPumpTest, AttachingToARunningRuntimeKeepsItsTime) {
    Driver().Advance(1.5);
    const double before = Runtime().GetTime().UnscaledTimeSinceStart();
    AttachPump();
    Engine::AudioDeviceClock clock(*Pump, PumpRate, 1024);
    const auto t0 = AudioPump::Clock::now();
    EXPECT_NEAR(clock.Now(t0), before, 1.0 / PumpRate);

    std::vector<float> buffer(2 * 1024);
    Pump->Fill(buffer.data(), 1024, t0);
    EXPECT_NEAR(clock.Now(t0), before, 1.0 / PumpRate) << "the first buffer is only starting";
    EXPECT_NEAR(clock.Now(t0 + std::chrono::milliseconds(10)), before + 0.01, 1.0 / PumpRate);
}

}  // namespace
}  // namespace EngineTests
