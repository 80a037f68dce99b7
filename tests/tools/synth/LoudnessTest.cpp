// The loudness meter the synthesiser levels by and the content tests measure with, against the
// broadcast meters' reference signals: steady tones read at their level, and quiet passages and
// silences are gated out of the integrated figure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tools/glimmo-synth/Loudness.h"

namespace SynthTests {
namespace {

constexpr int64_t Rate = 48000;

// A stereo 1 kHz tone, both channels alike, through sections of (seconds, dBFS peak).
struct Section {
    double Seconds;
    double Level;
};

double MeasureTone(const std::vector<Section>& sections) {
    std::vector<float> samples;
    for (const Section& section : sections) {
        const double amplitude = std::pow(10.0, section.Level / 20.0);
        const int64_t frames = static_cast<int64_t>(section.Seconds * Rate);
        for (int64_t i = 0; i < frames; ++i) {
            const int64_t t = static_cast<int64_t>(samples.size());
            samples.push_back(static_cast<float>(
                amplitude * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(t) /
                                     static_cast<double>(Rate))));
        }
    }
    return GlimmoSynth::IntegratedLoudness(
        static_cast<int64_t>(samples.size()),
        [&](int64_t i, int) -> double { return samples[static_cast<size_t>(i)]; });
}

TEST(LoudnessTest, ReadsTheReferenceSignalsAsTheStandardSays) {
    struct Case {
        const char* Name;
        std::vector<Section> Sections;
        double Lufs;
    };
    const Case cases[] = {
        {"a steady tone at -23 dBFS", {{20, -23}}, -23.0},
        {"a steady tone at -33 dBFS", {{20, -33}}, -33.0},
        {"quiet passages 13 LU under the tone fall to the relative gate",
         {{10, -36}, {60, -23}, {10, -36}},
         -23.0},
        {"near silence falls to the absolute gate",
         {{10, -72}, {10, -36}, {60, -23}, {10, -36}, {10, -72}},
         -23.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        EXPECT_NEAR(MeasureTone(test.Sections), test.Lufs, 0.1);
    }
}

TEST(LoudnessTest, SilenceAndAClipShorterThanABlockReadAsNothing) {
    EXPECT_LT(MeasureTone({{5, -200}}), -100.0);
    EXPECT_LT(MeasureTone({{0.3, -10}}), -100.0) << "no whole block of 400 ms";
}

}  // namespace
}  // namespace SynthTests
