/*
 * Records the mix of a headless driver to a WAV file and reads it back after the driver has been
 * torn down, then checks that a path that cannot be written is refused at once.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavDecoder.h"
#include "engine/content/ContentFile.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace EngineTests {
namespace {

class HeadlessMixRecording : public EngineFixture {};

TEST_F(HeadlessMixRecording, TheMixFileIsCompleteWhenTheDriverGoes) {
    Content.Write("audio/Tick.wav",
                  AudioTests::MakeWav(AudioTests::FloatMono, AudioTests::Impulse(400)));
    std::filesystem::path file = Data.Path / "mix.wav";
    ASSERT_TRUE(Driver().RecordMix(file));
    auto& source = World().CreateObject("Source").AddComponent<Engine::AudioSource>();
    source.SetClip(Runtime().GetResources().Load<Engine::AudioClip>("Tick"));
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    Driver().StepFrames(3);
    // Ends the driver early, which must finish the file. GoogleTest calls TearDown again after the
    // body, so the fixture has to bear a second call, and source must not be used from here on.
    TearDown();

    std::string error;
    auto bytes = Engine::ReadFile(file, error);
    ASSERT_TRUE(bytes) << error;
    auto wav = Engine::DecodeWav(
        std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->Frames(), 3 * 800);
    EXPECT_NEAR(wav->Samples[0], 0.5f, 1e-4) << "16-bit: the first tick at half volume";
    // The samples are interleaved stereo, so this is the left channel of frame 400, where the loop
    // begins again.
    EXPECT_NEAR(wav->Samples[2 * 400], 0.5f, 1e-4);
}

TEST_F(HeadlessMixRecording, AnUnwritableFileIsRefusedWithItsName) {
    EXPECT_FALSE(Driver().RecordMix(Data.Path / "no" / "such" / "mix.wav"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "no/such/mix.wav"));
    EXPECT_FALSE(Runtime().GetAudio().IsRenderingOffline());
}

}  // namespace
}  // namespace EngineTests
