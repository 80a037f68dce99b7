/*
 * Sends generated sines through Engine::Resample and judges the result by its length, its pitch
 * and its level. Sine makes the interleaved input, while MeasuredFrequency and Rms read one
 * channel of the output and leave out a tenth at both ends. The last test measures the pitch of a
 * clip loaded through the runtime's resources, which must arrive at 48000 Hz.
 */
#include "engine/audio/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/engine/audio/AudioTestSupport.h"

namespace AudioTests {
namespace {

// Channels after the first carry the negated wave, so a resampler that blended stereo channels
// would cancel them and fail the level check.
std::vector<float> Sine(double frequency, int rate, int frames, int channels = 1) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        float value =
            static_cast<float>(0.8 * std::sin(2 * std::numbers::pi * frequency * i / rate));
        for (int c = 0; c < channels; ++c) {
            samples.push_back(c == 0 ? value : -value);
        }
    }
    return samples;
}

// From the first to the last rising zero crossing (interpolated) of one channel, away from
// the edges where the filter sees the silence beyond the clip.
double MeasuredFrequency(const std::vector<float>& samples, int channels, int channel, int rate) {
    int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    auto at = [&](int64_t i) { return samples[static_cast<size_t>(i * channels + channel)]; };
    double first = -1, last = -1;
    int crossings = 0;
    for (int64_t i = frames / 10; i + 1 < frames - frames / 10; ++i) {
        if (at(i) < 0 && at(i + 1) >= 0) {
            // Places the crossing on the straight line between the two samples: -0.2 followed by
            // 0.6 gives -0.2 / -0.8, a quarter of a frame after i.
            double where = static_cast<double>(i) + at(i) / (at(i) - at(i + 1));
            if (first < 0) {
                first = where;
            } else {
                ++crossings;
            }
            last = where;
        }
    }
    // The first crossing only sets the start, so this counts whole periods: 10 periods over 480
    // frames at 48000 Hz give 1000 Hz. With fewer than two crossings the division is 0 / 0, and
    // the NaN fails the caller's EXPECT_NEAR.
    return crossings * rate / (last - first);
}

double Rms(const std::vector<float>& samples, int channels, int channel) {
    int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    double sum = 0;
    int64_t count = 0;
    for (int64_t i = frames / 10; i < frames - frames / 10; ++i) {
        double x = samples[static_cast<size_t>(i * channels + channel)];
        sum += x * x;
        ++count;
    }
    return std::sqrt(sum / count);
}

TEST(Resampler, KeepsLengthPitchAndLevel) {
    struct Case {
        int From, To, Channels;
        double Frequency;
    };
    for (Case c :
         {Case{44100, 48000, 1, 1000}, Case{44100, 48000, 2, 3517}, Case{22050, 48000, 1, 440},
          Case{96000, 48000, 2, 5000}, Case{48001, 48000, 1, 12000}}) {
        SCOPED_TRACE(testing::Message()
                     << c.From << " -> " << c.To << ", " << c.Frequency << " Hz");
        const int frames = c.From / 2;  // half a second
        auto out = Engine::Resample(Sine(c.Frequency, c.From, frames, c.Channels), c.Channels,
                                    c.From, c.To);
        ASSERT_EQ(out.size() % c.Channels, 0u);
        // The length is rounded, not truncated. The 48001 Hz case shows the difference: 24000 *
        // 48000 / 48001 is just above 23999.5 and must give 24000 frames.
        EXPECT_EQ(static_cast<int64_t>(out.size()) / c.Channels,
                  std::llround(static_cast<double>(frames) * c.To / c.From));
        for (int channel = 0; channel < c.Channels; ++channel) {
            EXPECT_NEAR(MeasuredFrequency(out, c.Channels, channel, c.To), c.Frequency,
                        c.Frequency * 1e-4);
            EXPECT_NEAR(Rms(out, c.Channels, channel), 0.8 / std::sqrt(2.0), 0.002);
        }
    }
}

TEST(Resampler, RemovesWhatTheLowerRateCannotHold) {
    // 20 kHz lies far above the 12 kHz that 24 kHz can hold.
    auto out = Engine::Resample(Sine(20000, 48000, 24000), 1, 48000, 24000);
    // Unfiltered, the tone would fold down to 4 kHz and keep its level of about 0.57.
    EXPECT_LT(Rms(out, 1, 0), 0.001);
}

TEST(Resampler, SameRateCopiesExactly) {
    std::vector<float> samples = {0.1f, -0.7f, 0.3f, 1.0f};
    EXPECT_EQ(Engine::Resample(samples, 2, 48000, 48000), samples);
}

class ClipResampling : public EngineTests::EngineFixture {};

TEST_F(ClipResampling, ClipsArriveAtTheMixerRate) {
    Content.Write("audio/Tone.wav", MakeWav({1, 1, 44100, 16, false}, Sine(1000, 44100, 44100)));
    auto clip = Runtime().GetResources().Load<Engine::AudioClip>("Tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Rate(), 48000);
    // One second stays one second: 44100 frames at 44100 Hz become 48000.
    EXPECT_EQ(clip->Frames(), 48000);
    ASSERT_TRUE(clip->Preload());
    std::vector<float> samples(static_cast<size_t>(clip->Frames()));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = clip->Sample(i);
    }
    EXPECT_NEAR(MeasuredFrequency(samples, 1, 0, 48000), 1000, 0.1);
}

}  // namespace
}  // namespace AudioTests
