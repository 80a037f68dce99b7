#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

// Counts allocations made on a thread while it asks to, to prove rendering makes none. The
// matching deletes are replaced too, so sanitizers that track new against delete agree.
namespace {
thread_local bool countAllocations = false;
thread_local int allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (countAllocations) {
        ++allocations;
    }
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countAllocations) {
        ++allocations;
    }
    return std::malloc(size ? size : 1);
}

// The compiler sees free() meet a pointer from operator new; here that pairing is the point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
#pragma GCC diagnostic pop

namespace AudioTests {
namespace {

using Engine::AudioClip;
using Engine::Mixer;
using Engine::MixerCommand;
using Kind = MixerCommand::Kind;

std::shared_ptr<AudioClip> ImpulseClip(int frames, int channels = 1, float level = 1.0f) {
    std::vector<float> samples(static_cast<size_t>(frames * channels), 0.0f);
    for (int c = 0; c < channels; ++c) {
        samples[static_cast<size_t>(c)] = level * (c == 0 ? 1.0f : -0.5f);
    }
    return std::make_shared<AudioClip>(channels, 48000, std::move(samples));
}

MixerCommand Play(uint32_t source, const AudioClip& clip, int64_t frame, bool loop = false,
                  float volume = 0.5f) {
    return {.Type = Kind::Play,
            .Loop = loop,
            .Source = source,
            .Clip = &clip,
            .Frame = frame,
            .Volume = volume};
}
MixerCommand Shot(uint32_t source, const AudioClip& clip, int64_t frame, float scale = 1.0f) {
    return {.Type = Kind::PlayOneShot,
            .Source = source,
            .Clip = &clip,
            .Frame = frame,
            .Volume = 0.5f,
            .Scale = scale};
}
MixerCommand Simple(Kind kind, uint32_t source, int64_t frame, float volume = 1.0f) {
    return {.Type = kind, .Source = source, .Frame = frame, .Volume = volume};
}

// Renders `total` frames in blocks cycling through `blocks`.
std::vector<float> RenderAll(Mixer& mixer, int64_t total, const std::vector<int>& blocks) {
    std::vector<float> out(static_cast<size_t>(2 * total));
    int64_t done = 0;
    for (size_t i = 0; done < total; ++i) {
        int frames = static_cast<int>(std::min<int64_t>(blocks[i % blocks.size()], total - done));
        mixer.Render(out.data() + 2 * done, frames);
        done += frames;
    }
    return out;
}

std::vector<int64_t> LeftOnsets(const std::vector<float>& out) {
    std::vector<int64_t> frames;
    for (size_t i = 0; i < out.size(); i += 2) {
        if (out[i] != 0) {
            frames.push_back(static_cast<int64_t>(i / 2));
        }
    }
    return frames;
}

TEST(Mixer, AnyBlockSizesRenderTheSameSamplesAtTheStampedFrames) {
    auto loop = ImpulseClip(700);
    auto stereo = ImpulseClip(300, 2);
    auto shot = ImpulseClip(50);
    auto submitAll = [&](Mixer& mixer) {
        mixer.Submit(Play(1, *loop, 37, true));
        mixer.Submit(Shot(1, *shot, 500, 0.5f));
        mixer.Submit(Play(2, *stereo, 1234));
        mixer.Submit(Simple(Kind::SetVolume, 1, 1400, 0.25f));
        mixer.Submit(Simple(Kind::Stop, 1, 2837));
        mixer.Submit(Play(2, *stereo, 2900));  // a restart
    };
    Mixer whole(48000);
    submitAll(whole);
    std::vector<float> reference = RenderAll(whole, 6000, {6000});
    EXPECT_EQ(LeftOnsets(reference), (std::vector<int64_t>{37, 500, 737, 1234, 1437, 2137, 2900}));
    EXPECT_EQ(reference[2 * 37], 0.5f);
    EXPECT_EQ(reference[2 * 500], 0.25f) << "one-shot: the source's volume times its own";
    EXPECT_EQ(reference[2 * 1437], 0.25f) << "the new volume";
    EXPECT_EQ(reference[2 * 1234 + 1], -0.25f) << "stereo keeps its right channel";
    EXPECT_EQ(reference[2 * 37 + 1], 0.5f) << "mono plays on both sides";

    for (const std::vector<int>& blocks :
         {std::vector<int>{221}, {236}, {480}, {1024}, {221, 236, 480, 1024}, {1, 7, 1023}}) {
        Mixer split(48000);
        submitAll(split);
        EXPECT_EQ(RenderAll(split, 6000, blocks), reference) << "first block " << blocks[0];
    }
}

// A stage of six 16-bit loops, mono and stereo, of their own lengths, levels and starts, mixed
// in odd blocks: every sample must be the sum, voice by voice in the order they started, of
// volume × sample / 32768, the plain float loop the mix stood for before it was vectorised.
TEST(Mixer, SixteenBitLoopsMixExactlyAsTheirPlainFloatSum) {
    struct Loop {
        int Channels;
        int Frames;
        int64_t Start;
        float Volume;
    };
    const Loop loops[] = {{2, 4801, 0, 0.8f},    {1, 3000, 17, 0.7f},   {2, 2999, 480, 0.55f},
                          {2, 5003, 1001, 1.0f}, {1, 1237, 2500, 0.3f}, {2, 4096, 3333, 0.65f}};
    std::mt19937 random(22);
    std::uniform_int_distribution<int> level(-4000, 4000);  // the sum stays below the limiter
    std::vector<std::shared_ptr<AudioClip>> clips;
    Mixer mixer(48000);
    for (size_t v = 0; v < std::size(loops); ++v) {
        std::vector<int16_t> samples(static_cast<size_t>(loops[v].Channels * loops[v].Frames));
        for (int16_t& sample : samples) {
            sample = static_cast<int16_t>(level(random));
        }
        clips.push_back(std::make_shared<AudioClip>(loops[v].Channels, 48000, std::move(samples)));
        mixer.Submit(Play(static_cast<uint32_t>(v + 1), *clips.back(), loops[v].Start, true,
                          loops[v].Volume));
    }
    constexpr int64_t frames = 20000;
    std::vector<float> heard = RenderAll(mixer, frames, {509, 64, 1024, 3});

    std::vector<float> expected(static_cast<size_t>(2 * frames), 0.0f);
    for (size_t v = 0; v < std::size(loops); ++v) {
        const Loop& loop = loops[v];
        std::span<const int16_t> samples = clips[v]->Pcm16();
        for (int64_t frame = loop.Start; frame < frames; ++frame) {
            const int64_t at = (frame - loop.Start) % loop.Frames;
            for (int channel = 0; channel < 2; ++channel) {
                const int64_t in = loop.Channels == 2 ? 2 * at + channel : at;
                const float sample = samples[static_cast<size_t>(in)] / 32768.0f;
                expected[static_cast<size_t>(2 * frame + channel)] += loop.Volume * sample;
            }
        }
    }
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], expected[i]) << "sample " << i;  // bit for bit
    }
}

TEST(Mixer, CommandsForRenderedFramesTakeEffectAtTheNextBlock) {
    auto clip = ImpulseClip(10);
    Mixer mixer(48000);
    RenderAll(mixer, 1000, {1000});
    // Stamped in order, so the late stop comes before the late start and the start wins.
    mixer.Submit(Simple(Kind::Stop, 1, 100));
    mixer.Submit(Play(1, *clip, 200));
    mixer.Submit(Play(2, *clip, 1300));
    std::vector<float> out = RenderAll(mixer, 1000, {512});
    EXPECT_EQ(LeftOnsets(out), (std::vector<int64_t>{0, 300}));
    EXPECT_EQ(mixer.RenderedFrames(), 2000);
}

// Sample i of the clip is (i + 1) / 1024, so a rendered sample tells where in the clip it lies.
std::shared_ptr<AudioClip> RampClip(int frames) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] = static_cast<float>(i + 1) / 1024;
    }
    return std::make_shared<AudioClip>(1, 48000, std::move(samples));
}

// The clip frame the rendered sample came from at volume 0.5, or -1 for silence.
int64_t ClipFrameAt(const std::vector<float>& out, int64_t frame) {
    float value = out[static_cast<size_t>(2 * frame)];
    return value == 0 ? -1 : std::lround(value * 2 * 1024) - 1;
}

TEST(Mixer, AStartBeginsAtItsOffsetAndOneThatKeepsItsPhaseCatchesUpWhenLate) {
    auto ramp = RampClip(500);
    Mixer mixer(48000);
    MixerCommand offset = Play(1, *ramp, 100);
    offset.Offset = 30;
    MixerCommand wrapped = Play(2, *ramp, 100, true);
    wrapped.Offset = 520;
    MixerCommand spent = Play(3, *ramp, 100);
    spent.Offset = 500;
    for (const MixerCommand& command : {offset, wrapped, spent}) {
        mixer.Submit(command);
    }
    std::vector<float> out = RenderAll(mixer, 1000, {1000});
    // Two voices: the first at clip frame 30, the looping one at 20; the spent one is silent.
    EXPECT_EQ(out[2 * 100], 0.5f * (31.0f + 21.0f) / 1024);
    EXPECT_EQ(mixer.ActiveVoices(), 1) << "the looping one";

    // Stamped 40 frames into what is already rendered: the plain start begins where it was to
    // begin, the one that keeps its phase 40 frames further in.
    MixerCommand plain = Play(4, *ramp, 960);
    MixerCommand phased = Play(5, *ramp, 960);
    phased.KeepPhase = true;
    Mixer late(48000);
    RenderAll(late, 1000, {1000});
    late.Submit(plain);
    std::vector<float> plainOut = RenderAll(late, 10, {10});
    EXPECT_EQ(ClipFrameAt(plainOut, 0), 0);
    Mixer caught(48000);
    RenderAll(caught, 1000, {1000});
    caught.Submit(phased);
    std::vector<float> phasedOut = RenderAll(caught, 10, {10});
    EXPECT_EQ(ClipFrameAt(phasedOut, 0), 40);
}

TEST(Mixer, APauseSilencesTheMixAndHoldsEveryVoiceUntilItsResume) {
    auto ramp = RampClip(4000);
    auto reference = [&](int64_t frame) { return frame - 100; };  // the voice, never paused
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "pause and resume applied late" : "on time");
        Mixer mixer(48000);
        mixer.Submit(Play(1, *ramp, 100, true));
        if (!late) {
            mixer.Submit(Simple(Kind::Pause, 0, 300));
            mixer.Submit(Simple(Kind::Resume, 0, 800));
        }
        std::vector<float> out = RenderAll(mixer, 1000, {333});
        if (late) {
            // Taken 120 and 50 frames after their stamps: the voice ran on 120 frames past the
            // pause's stamp and stood 50 frames past the resume's, which the resume makes good.
            mixer.Submit(Simple(Kind::Pause, 0, 880));
            std::vector<float> paused = RenderAll(mixer, 500, {500});
            mixer.Submit(Simple(Kind::Resume, 0, 1450));
            std::vector<float> resumed = RenderAll(mixer, 500, {500});
            for (int64_t f = 0; f < 500; ++f) {
                ASSERT_EQ(paused[static_cast<size_t>(2 * f)], 0) << "frame " << 1000 + f;
            }
            EXPECT_EQ(ClipFrameAt(resumed, 0), reference(1500) - (1450 - 880))
                << "it lost exactly the frames between the two stamps";
            continue;
        }
        EXPECT_EQ(ClipFrameAt(out, 299), reference(299));
        for (int64_t f = 300; f < 800; ++f) {
            ASSERT_EQ(out[static_cast<size_t>(2 * f)], 0) << "frame " << f;
            ASSERT_EQ(out[static_cast<size_t>(2 * f + 1)], 0) << "frame " << f;
        }
        EXPECT_EQ(ClipFrameAt(out, 800), reference(300)) << "on from where it stood";
        EXPECT_EQ(mixer.RenderedFrames(), 1000) << "the clock runs on while paused";
    }
}

TEST(Mixer, RunsOutOfVoicesByStealingTheOldestOneShotThenRefusing) {
    auto clip = ImpulseClip(10000);
    Mixer mixer(48000);
    for (uint32_t source = 1; source < Mixer::VoiceCount; ++source) {
        mixer.Submit(Play(source, *clip, 0, true));
    }
    mixer.Submit(Shot(900, *clip, 10));
    mixer.Submit(Shot(901, *clip, 20));  // takes the older shot's voice
    mixer.Submit(Play(902, *clip, 30));  // takes the newer shot's voice
    mixer.Submit(Play(903, *clip, 40));  // nothing left to take
    mixer.Submit(Shot(904, *clip, 40));
    std::vector<float> out = RenderAll(mixer, 100, {100});
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::VoiceCount);
    EXPECT_EQ(mixer.StolenVoices(), 2);
    EXPECT_EQ(mixer.RefusedStarts(), 2);
    EXPECT_EQ(LeftOnsets(out), (std::vector<int64_t>{0, 10, 20, 30}));

    // Every start gives its clip back exactly once: played, stolen, refused or reset.
    mixer.Reset(0);
    int released = 0;
    const AudioClip* taken = nullptr;
    while (mixer.TakeReleased(taken)) {
        EXPECT_EQ(taken, clip.get());
        ++released;
    }
    EXPECT_EQ(released, Mixer::VoiceCount - 1 + 5);
}

TEST(Mixer, LimiterLeavesQuietSignalsExactAndBendsPeaksBelowFullScale) {
    auto quiet = ImpulseClip(4, 1, 0.89f);
    auto loud = ImpulseClip(4, 1, 1.0f);
    Mixer mixer(48000);
    mixer.Submit(Play(1, *quiet, 0, false, 1.0f));
    for (uint32_t source = 2; source < 6; ++source) {
        mixer.Submit(Play(source, *loud, 1, false, 1.0f));
    }
    mixer.Submit(Play(6, *loud, 2, false, 1.0f));
    std::vector<float> out = RenderAll(mixer, 4, {4});
    EXPECT_EQ(out[0], 0.89f);
    EXPECT_LE(out[2], 1.0f);
    EXPECT_GT(out[2], out[4]) << "louder in stays louder out";
    EXPECT_GT(out[4], Mixer::LimiterThreshold);
}

TEST(Mixer, RenderingNeitherAllocatesNorBlocks) {
    auto clip = ImpulseClip(300, 2);
    Mixer mixer(48000);
    for (uint32_t source = 1; source <= 80; ++source) {
        mixer.Submit(source % 2 ? Play(source, *clip, source * 7, true)
                                : Shot(source, *clip, source));
    }
    mixer.Submit(Simple(Kind::Stop, 3, 900));
    std::vector<float> out(2 * 4096);
    countAllocations = true;
    allocations = 0;
    for (int frames : {1, 255, 4096, 17}) {
        mixer.Render(out.data(), frames);
    }
    countAllocations = false;
    EXPECT_EQ(allocations, 0);
}

TEST(Mixer, ARenderThreadAndTheMainThreadShareNoLock) {
    auto clip = ImpulseClip(64);
    Mixer mixer(48000);
    constexpr int starts = 20000;
    std::atomic<bool> done{false};
    std::thread output([&] {
        std::vector<float> out(2 * 256);
        while (!done.load()) {
            mixer.Render(out.data(), 256);
        }
    });
    // Stamped in the past, each shot starts at the next block and ends within it.
    int submitted = 0, released = 0;
    const AudioClip* taken = nullptr;
    while (released < starts) {
        if (submitted < starts && mixer.Submit(Shot(submitted % 7, *clip, 0))) {
            ++submitted;
        }
        while (mixer.TakeReleased(taken)) {
            ++released;
        }
    }
    done = true;
    output.join();
    EXPECT_EQ(released, starts);
}

}  // namespace
}  // namespace AudioTests
