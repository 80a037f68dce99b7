#include "tools/glimmo-synth/Levels.h"

#include <algorithm>
#include <cmath>

#include "tools/glimmo-synth/Filters.h"
#include "tools/glimmo-synth/Oscillators.h"

namespace GlimmoSynth {

namespace {

// The loudness weighting at 48 kHz: a high shelf for the head, a high-pass for the ear.
double WeightedMeanSquare(const std::vector<StereoBuffer>& loops, bool right) {
    Biquad shelf(1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                 0.73248077421585);
    Biquad highpass(1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621);
    double sum = 0.0;
    int64_t count = 0;
    // The filters first hear the last half second, as if the loops had been playing.
    const std::vector<float>& last = right ? loops.back().Right : loops.back().Left;
    const size_t settle = std::min(last.size(), static_cast<size_t>(0.5 * SampleRate));
    for (size_t i = last.size() - settle; i < last.size(); ++i) {
        highpass.Process(shelf.Process(last[i]));
    }
    for (const StereoBuffer& loop : loops) {
        for (float sample : right ? loop.Right : loop.Left) {
            double y = highpass.Process(shelf.Process(sample));
            sum += y * y;
            ++count;
        }
    }
    return count ? sum / static_cast<double>(count) : 0.0;
}

}  // namespace

double Loudness(const std::vector<StereoBuffer>& loops) {
    double power = WeightedMeanSquare(loops, false) + WeightedMeanSquare(loops, true);
    return -0.691 + 10.0 * std::log10(std::max(power, 1e-20));
}

double Peak(const std::vector<StereoBuffer>& loops) {
    float peak = 0.0f;
    for (const StereoBuffer& loop : loops) {
        for (float sample : loop.Left) {
            peak = std::max(peak, std::abs(sample));
        }
        for (float sample : loop.Right) {
            peak = std::max(peak, std::abs(sample));
        }
    }
    return peak;
}

double Normalise(std::vector<StereoBuffer>& loops, double trimDb) {
    double loudness = Loudness(loops);
    double peak = Peak(loops);
    double gainDb = LevelTargets::Loudness + trimDb - loudness;
    if (peak > 0) {
        gainDb = std::min(gainDb, LevelTargets::Ceiling - GainToDb(peak));
    }
    const float gain = static_cast<float>(DbToGain(gainDb));
    for (StereoBuffer& loop : loops) {
        for (float& sample : loop.Left) {
            sample *= gain;
        }
        for (float& sample : loop.Right) {
            sample *= gain;
        }
    }
    return gainDb;
}

}  // namespace GlimmoSynth
