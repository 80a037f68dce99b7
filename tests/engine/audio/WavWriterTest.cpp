/*
 * Writes stereo blocks with Engine::WavWriter, closes the file and decodes it again with
 * DecodeWav, so the two classes check each other. Samples are chosen to survive 16 bits exactly
 * wherever equality is expected, and Engine::ToPcm16 has its own test of rounding and clipping.
 * Further tests make the disk or the path fail and look for the reason in Error(). The last one
 * drives the writer from the audio system's offline rendering, for a good file and for one that
 * cannot be opened.
 */
#include "engine/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <vector>

#include "engine/audio/Pcm16.h"
#include "engine/audio/WavDecoder.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace AudioTests {
namespace {

std::optional<Engine::WavData> ReadBack(const std::filesystem::path& file, std::string& error) {
    std::ifstream stream(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives no bytes, which the decoder then refuses.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                               std::istreambuf_iterator<char>());
    return Engine::DecodeWav(bytes, error);
}

TEST(WavWriter, WrittenBlocksReadBack) {
    EngineTests::TempFolder folder;
    const std::vector<float> first = {0.5f, -0.5f, 0.25f, -1.0f};
    const std::vector<float> second = {0.125f, 0.0f};
    // The second pass writes over the mix.wav of the first.
    for (auto format : {Engine::WavSampleFormat::Pcm16, Engine::WavSampleFormat::Float32}) {
        std::filesystem::path file = folder.Path / "mix.wav";
        {
            Engine::WavWriter writer(file, 44100, format);
            ASSERT_TRUE(writer.IsOpen()) << writer.Error();
            EXPECT_TRUE(writer.Write(first));
            EXPECT_TRUE(writer.Write(second));
            // Frames, not samples: the two blocks hold 4 + 2 samples, which make three stereo
            // frames.
            EXPECT_EQ(writer.FramesWritten(), 3);
            // Close is called here for its result; the destructor that follows must cope with a
            // writer already closed.
            EXPECT_TRUE(writer.Close()) << writer.Error();
        }
        std::string error;
        auto wav = ReadBack(file, error);
        ASSERT_TRUE(wav) << error;
        EXPECT_EQ(wav->Channels, 2);
        EXPECT_EQ(wav->Rate, 44100);
        std::vector<float> all = first;
        all.insert(all.end(), second.begin(), second.end());
        EXPECT_EQ(wav->Samples, all);
        // RIFF chunks end on even offsets, so an odd file size would mean a missing pad byte.
        EXPECT_EQ(std::filesystem::file_size(file) % 2, 0u);
    }
}

TEST(WavWriter, SixteenBitsClipBeyondFullScale) {
    EngineTests::TempFolder folder;
    {
        // Without a format argument the writer uses 16 bits.
        Engine::WavWriter writer(folder.Path / "loud.wav", 48000);
        writer.Write(std::vector<float>{1.0f, -1.5f, 3.0f, 0.0f});
    }  // closed by the destructor
    std::string error;
    auto wav = ReadBack(folder.Path / "loud.wav", error);
    ASSERT_TRUE(wav) << error;
    // Full scale would be 32768, one more than an int16_t holds, so 1.0 comes back as 32767 /
    // 32768. The negative side reaches -1.0 exactly.
    EXPECT_EQ(wav->Samples, (std::vector<float>{32767 / 32768.0f, -1.0f, 32767 / 32768.0f, 0.0f}));
}

TEST(Pcm16, RoundsToTheNearestEvenClipsAndSilencesNaN) {
    // One 16-bit step, so that the table can name points between two output values. Ties go to the
    // even neighbour: 0.5 steps give 0, 1.5 give 2 and -2.5 give -2.
    constexpr float step = 1.0f / 32768;
    const struct {
        float In;
        int16_t Out;
    } cases[] = {{0.0f, 0},           {-0.0f, 0},         {0.5f * step, 0},     {1.5f * step, 2},
                 {-2.5f * step, -2},  {0.49f * step, 0},  {0.51f * step, 1},    {1.0f, 32767},
                 {-1.0f, -32768},     {3.0f, 32767},      {-7.0f, -32768},      {1e30f, 32767},
                 {-INFINITY, -32768}, {std::nanf(""), 0}, {12345 * step, 12345}};
    for (const auto& c : cases) {
        // Starts at 1 so that a call that wrote nothing would fail the rows that expect 0.
        int16_t out = 1;
        Engine::ToPcm16(std::span<const float>(&c.In, 1), &out);
        EXPECT_EQ(out, c.Out) << c.In;
    }
    // Every length and alignment a vectorised loop splits differently, against the plain
    // per-sample rounding.
    std::mt19937 random(7);
    // Reaches past full scale, so about one value in six has to be clipped.
    std::uniform_real_distribution<float> level(-1.2f, 1.2f);
    std::vector<float> in(1031);
    for (float& x : in) {
        x = level(random);
    }
    // The remaining lengths are 1031, 1030 and 1028, which leave 7, 6 and 4 samples over in a loop
    // that takes eight at a time.
    for (size_t first : {0u, 1u, 3u}) {
        std::span<const float> part = std::span<const float>(in).subspan(first);
        std::vector<int16_t> out(part.size());
        Engine::ToPcm16(part, out.data());
        for (size_t i = 0; i < part.size(); ++i) {
            // In the default rounding mode nearbyint sends ties to the even value. The clamp comes
            // before the scaling, and the min below catches 1.0, whose 32768 would not fit the
            // cast.
            float scaled = std::nearbyint(std::clamp(part[i], -1.0f, 1.0f) * 32768.0f);
            ASSERT_EQ(out[i], static_cast<int16_t>(std::min(scaled, 32767.0f))) << part[i];
        }
    }
}

// An hour's recording goes to the disk in chunks on a thread of its own: many blocks across
// several chunks come back whole and in order, and a disk that fills up is a clear error.
TEST(WavWriter, BlocksAcrossManyChunksReadBackInOrder) {
    EngineTests::TempFolder folder;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<float> all(2 * 800 * 1000);  // about three chunks of 16-bit samples
    for (float& value : all) {
        // A whole number of 16-bit steps, which a float holds exactly, so the round trip must
        // return the same value.
        value = static_cast<float>(sample(random)) / 32768.0f;
    }
    {
        Engine::WavWriter writer(folder.Path / "long.wav", 48000);
        // A thousand blocks of 800 stereo frames, together 3.2 MB in the file.
        for (size_t at = 0; at < all.size(); at += 2 * 800) {
            ASSERT_TRUE(writer.Write(std::span(all).subspan(at, 2 * 800))) << writer.Error();
        }
        EXPECT_TRUE(writer.Close()) << writer.Error();
    }
    std::string error;
    auto wav = ReadBack(folder.Path / "long.wav", error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->Samples, all);
}

TEST(WavWriter, AFullDiskIsAClearError) {
    // On Linux this device opens normally and refuses written data with ENOSPC, so the failure
    // comes after IsOpen has said yes.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    Engine::WavWriter writer("/dev/full", 48000);
    ASSERT_TRUE(writer.IsOpen()) << writer.Error();
    const std::vector<float> block(2 * 800, 0.25f);
    bool failed = false;
    // The data is written on another thread, so early calls may succeed before the error is known.
    // The bound of 2000 blocks, about 6.4 MB, keeps the loop finite.
    for (int i = 0; i < 2000 && !failed; ++i) {
        failed = !writer.Write(block);
    }
    // Close is asked only if no Write has failed, as the error may surface as late as the final
    // flush.
    failed = failed || !writer.Close();
    EXPECT_TRUE(failed);
    EXPECT_NE(writer.Error().find(std::strerror(ENOSPC)), std::string::npos) << writer.Error();
    // A failure is final: later blocks are refused too.
    EXPECT_FALSE(writer.Write(block));
}

TEST(WavWriter, AnUnwritablePathIsAClearError) {
    EngineTests::TempFolder folder;
    std::filesystem::path file = folder.Path / "no-such-folder" / "mix.wav";
    Engine::WavWriter writer(file, 48000);
    // The constructor reports a bad path through IsOpen and Error, and the calls after it return
    // false.
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_NE(writer.Error().find(file.string()), std::string::npos) << writer.Error();
    EXPECT_FALSE(writer.Write(std::vector<float>{0.5f, 0.5f}));
    EXPECT_FALSE(writer.Close());
}

class SessionExportTest : public EngineTests::EngineFixture {};

TEST_F(SessionExportTest, AWholeSessionGoesToAFileAndAFailedOneIsLogged) {
    Content.Write("audio/Tick.wav", MakeWav(FloatMono, Impulse(500)));
    auto writer = std::make_shared<Engine::WavWriter>(Data.Path / "session.wav", 48000);
    auto& audio = Runtime().GetAudio();
    ASSERT_TRUE(audio.StartOfflineRendering(writer, 300));
    auto& source = World().CreateObject("Source").AddComponent<Engine::AudioSource>();
    source.SetClip(Runtime().GetResources().Load<Engine::AudioClip>("Tick"));
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    Driver().StepFrames(6);
    // The test still holds the writer, so its destructor has not run: stopping the rendering must
    // itself complete the file.
    audio.StopOfflineRendering();

    std::string error;
    auto wav = ReadBack(Data.Path / "session.wav", error);
    ASSERT_TRUE(wav) << error;
    ASSERT_EQ(wav->Frames(), 6 * 800);
    for (int64_t frame = 0; frame < wav->Frames(); ++frame) {
        // The clip loops after 500 frames and a step renders 800, so most ticks fall inside a
        // step: 0, 500, 1000 and on to 4500. Half volume is 16384 / 32768, exact in 16 bits.
        float expected = frame % 500 == 0 ? 0.5f : 0.0f;
        ASSERT_EQ(wav->Samples[static_cast<size_t>(2 * frame)], expected) << frame;
    }

    auto nowhere = std::make_shared<Engine::WavWriter>(Data.Path / "missing" / "x.wav", 48000);
    // Starting succeeds even with a writer that never opened. The next step meets the failure,
    // logs it and ends the rendering.
    EXPECT_TRUE(audio.StartOfflineRendering(nowhere));
    Driver().StepFrames(1);
    EXPECT_FALSE(audio.IsRenderingOffline());
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "missing/x.wav"));
    Driver().StepFrames(1);
}

}  // namespace
}  // namespace AudioTests
