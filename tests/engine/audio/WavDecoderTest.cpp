/*
 * Builds WAV files in memory with the shared test helpers and checks what Engine::DecodeWav makes
 * of them. The first tests cover accepted layouts, chunk order and sample values; a table then
 * lists refused files with the words their error must contain. The ClipLoading tests repeat both
 * sides through the content folder and the runtime's resources, where a refusal becomes a null
 * clip and a log entry.
 */
#include "engine/audio/WavDecoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tests/engine/audio/AudioTestSupport.h"

namespace AudioTests {
namespace {

// Views the string's bytes without copying them. Callers pass temporaries and read the result
// afterwards, so the decoded samples must not point into the input.
std::optional<Engine::WavData> Decode(const std::string& bytes, std::string& error) {
    return Engine::DecodeWav(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
}

// Exact at every depth, 8-bit included.
const std::vector<float> Values = {0.0f, 0.5f, -0.5f, -1.0f, 0.25f, -0.25f, 0.75f, 0.125f};

// Name becomes part of the test's name through CaseName, so it must be unique within the suite and
// hold only letters, digits and underscores, as GoogleTest requires.
struct FormatCase {
    const char* Name;
    WavLayout Layout;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.Name;
}

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, DecodeKnownValues) {
    const WavLayout& layout = GetParam().Layout;
    std::string error;
    auto wav = Decode(MakeWav(layout, Values), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->Channels, layout.Channels);
    EXPECT_EQ(wav->Rate, layout.Rate);
    // The same eight values make eight mono frames or four stereo ones.
    EXPECT_EQ(wav->Frames(), static_cast<int64_t>(Values.size()) / layout.Channels);
    // Compared without a tolerance, which works because the values are multiples of 1/8 and stop
    // short of +1.0, a level that integer PCM cannot reach.
    EXPECT_EQ(wav->Samples, Values);
}

std::string CaseName(const ::testing::TestParamInfo<FormatCase>& tested) {
    return tested.param.Name;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, WavFormats,
                         ::testing::Values(FormatCase{"Pcm8Mono", {1, 1, 22050, 8, false}},
                                           FormatCase{"Pcm16Mono", {1, 1, 48000, 16, false}},
                                           FormatCase{"Pcm16Stereo", {1, 2, 44100, 16, false}},
                                           FormatCase{"Pcm24Stereo", {1, 2, 48000, 24, false}},
                                           FormatCase{"FloatMono", {3, 1, 48000, 32, false}},
                                           FormatCase{"FloatStereo", {3, 2, 96000, 32, false}},
                                           FormatCase{"ExtensiblePcm16", {1, 2, 48000, 16, true}},
                                           FormatCase{"ExtensiblePcm24", {1, 1, 48000, 24, true}},
                                           FormatCase{"ExtensibleFloat", {3, 2, 48000, 32, true}}),
                         CaseName);

TEST(WavDecoder, SkipsUnknownAndOddSizedChunksAnywhere) {
    WavLayout layout;
    // The bodies of 3, 5 and 3 bytes are odd on purpose: RIFF pads such a chunk to an even length,
    // so a reader that steps by the bare size would look for the next id one byte too early. The
    // unknown chunks stand before, between and after the two that matter.
    std::string file = Riff(Chunk("LIST", "odd") + Chunk("fmt ", FmtBody(layout)) +
                            Chunk("junk", std::string(5, 'x')) +
                            Chunk("data", DataBody(layout, Values)) + Chunk("cue ", "abc"));
    std::string error;
    auto wav = Decode(file, error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->Samples, Values);
}

TEST(WavDecoder, NonFiniteFloatSamplesBecomeSilence) {
    std::string error;
    auto wav = Decode(MakeWav({3, 1, 48000, 32, false}, {0.5f, NAN, INFINITY}), error);
    ASSERT_TRUE(wav) << error;
    // A NaN left in place would fail this comparison, since NaN is not equal even to itself, and
    // in a mix it would turn each sum it enters into NaN.
    EXPECT_EQ(wav->Samples, (std::vector<float>{0.5f, 0.0f, 0.0f}));
}

TEST(WavDecoder, RefusesWhatItCannotPlay) {
    WavLayout pcm16;
    std::string good = MakeWav(pcm16, Values);
    std::string fmt = Chunk("fmt ", FmtBody(pcm16));
    std::string data = Chunk("data", DataBody(pcm16, Values));
    struct Case {
        const char* What;
        std::string Bytes;
        const char* Reason;
    };
    // The chunk sizes in the header stay as they were, so they now promise three bytes more than
    // the file holds.
    std::string truncated = good.substr(0, good.size() - 3);
    std::string midFrame = Riff(fmt + Chunk("data", std::string(3, '\0')));
    // Reason is only a part of the expected message, so the rest of the wording may change freely.
    // The first two rows replace bytes 0 to 3 and 8 to 11, where a RIFF file keeps its magic and
    // its form type. A zero rate has a message of its own, while 999 sits just below the lowest
    // accepted rate of 1000 Hz.
    const Case cases[] = {
        {"wrong magic", "RIFX" + good.substr(4), "not a RIFF/WAVE"},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), "not a RIFF/WAVE"},
        {"empty file", "", "not a RIFF/WAVE"},
        {"ADPCM", MakeWav({2, 1, 48000, 4, false}, {}), "format 2"},
        {"64-bit float", MakeWav({3, 1, 48000, 64, false}, {}), "64-bit float"},
        {"32-bit PCM", MakeWav({1, 1, 48000, 32, false}, {}), "32-bit PCM"},
        {"six channels", MakeWav({1, 6, 48000, 16, false}, Values), "6 channels"},
        {"zero rate", MakeWav({1, 1, 0, 16, false}, Values), "rate is zero"},
        {"a rate no sound file has", MakeWav({1, 1, 1442932258, 16, false}, Values),
         "1442932258 Hz is outside 1000 to 768000 Hz"},
        {"a rate below any sound file's", MakeWav({1, 1, 999, 16, false}, Values), "999 Hz"},
        {"truncated data", truncated, "truncated"},
        {"data ends mid-frame", midFrame, "truncated"},
        {"no fmt chunk", Riff(data), "no fmt"},
        {"no data chunk", Riff(fmt), "no data"},
        {"no samples", MakeWav(pcm16, {}), "no samples"},
    };
    for (const Case& c : cases) {
        // A fresh string per case, so that a message left by the previous file cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(Decode(c.Bytes, error)) << c.What;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.What << ": " << error;
    }
}

class ClipLoading : public EngineTests::EngineFixture {};

TEST_F(ClipLoading, BadFilesAreLoggedWithTheirNameAndTheGameGoesOn) {
    Content.Write("audio/Broken.wav", "RIFF\x04\0\0\0WAVX");
    // The cut keeps the start of the file intact, so this one must fail as truncated and not as an
    // unknown format.
    Content.Write("audio/Cut.wav", MakeWav({}, Values).substr(0, 50));
    auto& resources = Runtime().GetResources();
    EXPECT_EQ(resources.Load<Engine::AudioClip>("Broken"), nullptr);
    EXPECT_EQ(resources.Load<Engine::AudioClip>("Cut"), nullptr);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "audio/Broken.wav"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "not a RIFF/WAVE"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "audio/Cut.wav"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "truncated"));
    EXPECT_EQ(resources.Load<Engine::AudioClip>("Missing"), nullptr);
    // One error for each of the two bad files: the second count also proves that a failure is not
    // logged twice.
    EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Error), 2u) << "a missing clip is silent";
    // The runtime must still be able to run frames after the failed loads.
    Driver().StepFrames(2);
}

TEST_F(ClipLoading, MatchingRateIsCopiedExactlyAndShared) {
    Content.Write("audio/Stereo.wav", MakeWav({1, 2, 48000, 24, false}, Values));
    auto clip = Runtime().GetResources().Load<Engine::AudioClip>("Stereo");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Rate(), 48000);
    EXPECT_EQ(clip->Frames(), 4);
    ASSERT_TRUE(clip->Preload());
    // At the mixer's own rate the samples bypass any filtering, so exact equality holds where a
    // resampled clip would need a tolerance.
    EXPECT_EQ(std::vector<float>(clip->Floats().begin(), clip->Floats().end()), Values);
    // A second load while the first clip is held gives the same object, not an equal copy.
    EXPECT_EQ(Runtime().GetResources().Load<Engine::AudioClip>("Stereo"), clip);
}

}  // namespace
}  // namespace AudioTests
