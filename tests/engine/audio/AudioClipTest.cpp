/*
 * Checks when a clip holds its samples in memory and what happens when their file can't be had.
 * Loading an asset reads just the header; a play or Preload reads the samples, and once no source
 * has played the clip for ClipHoldSeconds they are dropped, to be read again by the next play. The
 * tests write WAV files, step the driver so that plays, stops and elapsed time take effect, and
 * compare single frames of the captured mix with the values written.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentFetcher.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace AudioTests {
namespace {

// Three stereo frames on the 16-bit grid, and the same as stored.
const std::vector<float> LoopValues = {0.25f, -0.5f, 0.125f, -0.125f, 0.0625f, 0.5f};
// Each value times 32768: 0.25 gives 8192 and -0.5 gives -16384, with nothing lost to rounding.
const std::vector<int16_t> LoopStored = {8192, -16384, 4096, -4096, 2048, 16384};
constexpr WavLayout LoopPcm16Stereo = {1, 2, 48000, 16, false};

class ClipMemoryTest : public AudioFixture {
protected:
    // A chunk before fmt and data, so the samples lie where only the chunk walk finds them.
    std::shared_ptr<Engine::AudioClip> WriteLoop(const std::string& name) {
        // The body of LIST is 3 bytes long, and RIFF pads odd chunks to an even size, so a walk
        // that skips just the stated length would land one byte short of fmt.
        Content.Write("audio/" + name + ".wav",
                      Riff(Chunk("LIST", "odd") + Chunk("fmt ", FmtBody(LoopPcm16Stereo)) +
                           Chunk("data", DataBody(LoopPcm16Stereo, LoopValues))));
        return LoadClip(name);
    }
    // Long enough for a clip no voice plays to be dropped.
    void Rest() { Driver().StepFrames(Engine::AudioSystem::ClipHoldSeconds * 60 + 2); }
};

TEST_F(ClipMemoryTest, SamplesAreReadOnTheFirstPlayAndDroppedOnceNothingPlaysThem) {
    auto clip = WriteLoop("Loop");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), 3) << "known from the header";
    EXPECT_FALSE(clip->IsLoaded()) << "loading the asset reads no samples";
    auto& source = MakeSource("Source", clip, 1.0f);
    source.SetLoop(true);

    source.Play();
    Driver().StepFrames(1);
    EXPECT_TRUE(clip->IsLoaded());
    EXPECT_EQ(std::vector<int16_t>(clip->Pcm16().begin(), clip->Pcm16().end()), LoopStored);
    EXPECT_TRUE(clip->Floats().empty()) << "16-bit samples stay 16-bit";
    source.Stop();
    Driver().StepFrames(1);
    EXPECT_TRUE(clip->IsLoaded()) << "held a while, for a loop that takes turns with another";
    Rest();
    EXPECT_FALSE(clip->IsLoaded()) << "not played for ClipHoldSeconds";

    source.SetLoop(false);
    // EventFrame gives the mixer frame at which a play issued now is heard; taking off the
    // capture's first frame turns it into an index for Left and Right.
    const int64_t start = Audio().EventFrame() - Capture->FirstFrame();
    source.Play();  // read again, and heard at its moment
    Driver().StepFrames(1);
    // One step at 60 a second is 800 mixer frames. With the loop heard from index 0, 799 = 266 * 3
    // + 1, so the last frame before the stop is the clip's second, 0.125.
    EXPECT_EQ(Capture->Left(799), 0.125f) << "frame 1 of its pass";
    EXPECT_EQ(Capture->Left(800), 0.0f);
    EXPECT_EQ(Capture->Left(start - 1), 0.0f);
    EXPECT_EQ(Capture->Left(start), 0.25f);
    EXPECT_EQ(Capture->Right(start + 2), 0.5f);
    EXPECT_EQ(Capture->Left(start + 3), 0.0f);
    Rest();
    EXPECT_FALSE(clip->IsLoaded()) << "played to its end";
}

TEST_F(ClipMemoryTest, APreloadedLoopStaysWhileAnySourcePlaysIt) {
    auto clip = WriteLoop("Loop");
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->Preload());
    EXPECT_TRUE(clip->IsLoaded());
    auto& first = MakeSource("First", clip);
    auto& second = MakeSource("Second", clip);
    first.SetLoop(true);
    second.SetLoop(true);
    first.Play();
    second.Play();
    Driver().StepFrames(3);
    first.Play();  // a restart keeps it in use throughout
    first.Stop();
    Rest();
    EXPECT_TRUE(clip->IsLoaded()) << "the second source still plays it";
    second.Stop();
    Rest();
    EXPECT_FALSE(clip->IsLoaded());
}

TEST_F(ClipMemoryTest, AFileGoneAfterLoadingPlaysAsSilenceAndIsLoggedOnce) {
    auto clip = WriteLoop("Gone");
    ASSERT_NE(clip, nullptr);
    // The clip has its header but no samples yet, so it stays a valid object and the failure comes
    // with the first play.
    std::filesystem::remove(Content.Path / "audio/Gone.wav");
    auto& source = MakeSource("Source", clip);
    for (int i = 0; i < 3; ++i) {
        source.Play();
        Driver().StepFrames(1);
    }
    EXPECT_TRUE(Onsets().empty());
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_FALSE(clip->Preload());
    // Three plays and a Preload have failed by now, yet they leave a single error between them.
    EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "audio/Gone.wav"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "could not be read"));
}

// Serves files from memory as a page serves them from beside it: each fetch writes the file.
class ServedFiles final : public Engine::ContentFetcher {
public:
    bool Has(const std::filesystem::path& file) const override { return Files.contains(file); }
    // For a file that isn't in Files, at() throws, so Has must be asked first. Failed tries count
    // in Fetches too. The stream is a temporary that closes at the end of its statement, so the
    // file is written out before true is returned.
    bool Fetch(const std::filesystem::path& file, std::string& error) override {
        ++Fetches;
        if (!Reachable) {
            error = "the server answered 503";
            return false;
        }
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << Files.at(file);
        return true;
    }

    std::map<std::filesystem::path, std::string> Files;
    bool Reachable = true;
    int Fetches = 0;
};

TEST_F(ClipMemoryTest, AClipServedFromElsewhereIsFetchedWhenLoadedAndAgainOnceLetGo) {
    auto served = std::make_shared<ServedFiles>();
    const std::filesystem::path file = Content.Path / "audio/Served.wav";
    served->Files[file] = MakeWav(LoopPcm16Stereo, LoopValues);
    Runtime().GetResources().SetFetcher(served);

    auto clip = LoadClip("Served");
    ASSERT_NE(clip, nullptr) << "found through the fetcher, not on the disk";
    EXPECT_EQ(served->Fetches, 1);
    EXPECT_EQ(clip->Frames(), 3);
    std::filesystem::remove(file);  // the fetcher let it go
    auto& source = MakeSource("Source", clip, 1.0f);
    const int64_t start = Audio().EventFrame() - Capture->FirstFrame();
    source.Play();
    Driver().StepFrames(1);
    EXPECT_EQ(served->Fetches, 2) << "read again when first played";
    EXPECT_EQ(Capture->Left(start), 0.25f);

    // Down is known to Has but can't be fetched, while Absent isn't known at all: both load as
    // null, by different ways.
    served->Files[Content.Path / "audio/Down.wav"] = served->Files[file];
    served->Reachable = false;
    EXPECT_EQ(LoadClip("Down"), nullptr);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "could not be fetched: the server answered 503"));
    EXPECT_EQ(LoadClip("Absent"), nullptr) << "neither on the disk nor served";
}

TEST_F(ClipMemoryTest, EachFileKeepsThePrecisionItHas) {
    // LoopValues also lie on the 8-bit grid, 0.0625 * 128 = 8, so all four layouts store them
    // exactly and the samples can be compared without a tolerance. 8-bit files are widened to 16
    // bits; 24-bit ones go to floats, whose 24-bit significand holds them in full.
    const struct {
        const char* Name;
        WavLayout Layout;
        bool Pcm16;
    } cases[] = {{"EightBit", {1, 2, 48000, 8, false}, true},
                 {"SixteenBit", LoopPcm16Stereo, true},
                 {"TwentyFourBit", {1, 2, 48000, 24, false}, false},
                 {"Float", {3, 2, 48000, 32, false}, false}};
    for (const auto& c : cases) {
        WriteClip(c.Name, LoopValues, c.Layout);
        auto clip = LoadClip(c.Name);
        ASSERT_NE(clip, nullptr) << c.Name;
        ASSERT_TRUE(clip->Preload()) << c.Name;
        EXPECT_EQ(clip->Pcm16().size(), c.Pcm16 ? LoopValues.size() : 0u) << c.Name;
        EXPECT_EQ(clip->Floats().size(), c.Pcm16 ? 0u : LoopValues.size()) << c.Name;
        for (size_t i = 0; i < LoopValues.size(); ++i) {
            EXPECT_EQ(clip->Sample(i), LoopValues[i]) << c.Name << " sample " << i;
        }
    }
}

}  // namespace
}  // namespace AudioTests
