/*
 * Runs Engine::SdlAudioDevice against SDL's dummy driver, so the mixer is pulled in real time
 * without any sound hardware. AudioDriverVariable selects the driver through the environment and
 * has to be set before the device is opened. The tests then watch the device's clock and frame
 * counter, record what it plays to a file or to a failing sink, and open it with a driver that
 * does not exist. As the timing is real, they poll or accept wide ranges.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavDecoder.h"
#include "engine/audio/WavWriter.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/content/ContentFile.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// SDL reads the audio driver's name when its audio starts; this sets it for one test.
class AudioDriverVariable {
public:
    explicit AudioDriverVariable(const char* driver) {
        if (const char* old = std::getenv(Name)) {
            // Copied into a string, because the pointer from getenv may become invalid once setenv
            // changes the variable.
            _old = old;
        }
        setenv(Name, driver, 1);
    }
    ~AudioDriverVariable() {
        // An empty optional means the variable was not set before, which is different from set to
        // an empty text, so it is removed again.
        if (_old) {
            setenv(Name, _old->c_str(), 1);
        } else {
            unsetenv(Name);
        }
    }
    // A copy would restore the variable a second time, perhaps in the middle of another test.
    AudioDriverVariable(const AudioDriverVariable&) = delete;
    AudioDriverVariable& operator=(const AudioDriverVariable&) = delete;

private:
    static constexpr const char* Name = "SDL_AUDIODRIVER";
    std::optional<std::string> _old;
};

// Real time on SDL's dummy driver, whose callback runs at the pace of a real device: short
// waits, loose bounds.
class AudioDeviceTest : public EngineFixture {
protected:
    Engine::AudioSystem& Audio() { return Runtime().GetAudio(); }
    // The frame count is a request; the tests read the size in use from BufferFrames(). The result
    // is null when no device opens.
    std::unique_ptr<Engine::SdlAudioDevice> Open(int bufferFrames = 512) {
        return Engine::SdlAudioDevice::Open(Audio(), Runtime().GetLog(), bufferFrames);
    }
    // Polls until `done` holds or a second has passed.
    template <class Condition>
    static bool Within1s(Condition done) {
        auto until = SteadyClock::now() + 1s;
        while (!done() && SteadyClock::now() < until) {
            std::this_thread::sleep_for(2ms);
        }
        // Asked once more, so a condition met during the last sleep still counts. It must
        // therefore stay true once it has become true.
        return done();
    }
};

TEST_F(AudioDeviceTest, TheDummyDevicePullsTheMixerInRealTime) {
    AudioDriverVariable driver("dummy");
    auto device = Open();
    ASSERT_TRUE(device);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Info, "\"dummy\", 48000 Hz"));
    EXPECT_EQ(device->Rate(), 48000);
    ASSERT_GT(device->BufferFrames(), 0);
    // The device's buffer plus a thirtieth of a second, which is 1600 frames: a buffer of 512
    // gives 2112.
    EXPECT_EQ(Audio().SchedulingLatency(), device->BufferFrames() + 48000 / 30);

    const double start = device->Now();
    EXPECT_NEAR(start, 0, 0.05) << "the runtime's time, which has not moved";
    const int64_t first = device->Pump().NextFrame();
    // Four buffers further on shows a callback that keeps running, not just a first fill.
    EXPECT_TRUE(
        Within1s([&] { return device->Pump().NextFrame() >= first + 4 * device->BufferFrames(); }));
    EXPECT_TRUE(Within1s([&] { return device->Now() > start; }));

    device.reset();
    // Detached: the mix may go offline again.
    EXPECT_TRUE(Audio().StartOfflineRendering(std::make_shared<Engine::AudioCapture>()));
}

TEST_F(AudioDeviceTest, RecordingWritesWhatTheDevicePlays) {
    AudioDriverVariable driver("dummy");
    auto device = Open();
    ASSERT_TRUE(device);
    // A steady level, which a 16-bit file keeps exactly.
    Audio().Play(Audio().NewSourceId(),
                 std::make_shared<Engine::AudioClip>(1, 48000, std::vector<float>(100, 0.25f)),
                 true, 1.0f);
    Driver().Step();

    std::filesystem::path file = Data.Path / "played.wav";
    auto wav = std::make_shared<Engine::WavWriter>(file, 48000);
    auto began = SteadyClock::now();
    ASSERT_TRUE(device->StartRecording(wav));
    // The recording is drained from this thread at short intervals while the device goes on
    // playing.
    while (SteadyClock::now() - began < 300ms) {
        std::this_thread::sleep_for(20ms);
        device->DrainRecording();
    }
    device->StopRecording();
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - began).count();

    const double frames = static_cast<double>(wav->FramesWritten());
    // Half the elapsed time is enough, so a busy machine does not fail the test. The upper bound
    // allows four buffers beyond the clock.
    EXPECT_GT(frames, 0.5 * seconds * 48000);
    EXPECT_LT(frames, seconds * 48000 + 4 * device->BufferFrames());
    EXPECT_FALSE(Driver().Log().Contains(Engine::LogLevel::Error, "Recording"));

    std::string error;
    auto bytes = Engine::ReadFile(file, error);
    ASSERT_TRUE(bytes) << error;
    auto decoded = Engine::DecodeWav(
        std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), error);
    ASSERT_TRUE(decoded) << error;
    // The test still holds the writer, so StopRecording and not the destructor must have completed
    // the file.
    EXPECT_EQ(decoded->Frames(), wav->FramesWritten()) << "the header is complete";
    int level = 0;
    for (float sample : decoded->Samples) {
        level += std::abs(sample - 0.25f) < 1e-4f;
    }
    // This compares samples with frames. A stereo frame has two samples, so one channel alone
    // could match at most Frames() times, and a higher count needs both.
    EXPECT_GT(level, decoded->Frames()) << "the loop is in the recording, both channels";
}

// Takes a block or two, then fails as a full disk would.
class FailingSink final : public Engine::AudioSink {
public:
    // Counts the call before testing it: the first returns true, the second and later ones false.
    bool Write(std::span<const float>, int64_t) override { return ++Writes < 2; }
    std::string LastError() const override { return Writes >= 2 ? "the disk is full" : ""; }
    int Writes = 0;
};

TEST_F(AudioDeviceTest, ARecordingThatCannotBeWrittenIsLoggedAndEnds) {
    AudioDriverVariable driver("dummy");
    auto device = Open();
    ASSERT_TRUE(device);
    // A writer that never opened is refused at the start, unlike the sink below, which fails only
    // while recording.
    EXPECT_FALSE(device->StartRecording(
        std::make_shared<Engine::WavWriter>(Data.Path / "no" / "such" / "mix.wav", 48000)));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "no/such/mix.wav"));

    auto sink = std::make_shared<FailingSink>();
    ASSERT_TRUE(device->StartRecording(sink));
    // About 100 ms, or 4800 frames at 48000 Hz, which leaves time for more blocks than the two the
    // sink needs to fail.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(5ms);
        device->DrainRecording();
    }
    device->StopRecording();
    // The count would go on rising if blocks were still delivered after the failure.
    EXPECT_EQ(sink->Writes, 2) << "nothing more once a write failed";
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "Recording the mix failed: the disk is full"));
}

TEST_F(AudioDeviceTest, AnUnknownDriverMeansSilenceWithAWarning) {
    AudioDriverVariable driver("nosuchdriver");
    EXPECT_FALSE(Open());
    EXPECT_TRUE(
        Driver().Log().Contains(Engine::LogLevel::Warning, "No sound device: playing silently ("));
    // With no device there is no buffer to wait for, so the latency is zero.
    EXPECT_EQ(Audio().SchedulingLatency(), 0);
    // Nothing attached: offline rendering may still start.
    EXPECT_TRUE(Audio().StartOfflineRendering(std::make_shared<Engine::AudioCapture>()));
}

}  // namespace
}  // namespace EngineTests
