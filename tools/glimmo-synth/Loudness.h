#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace GlimmoSynth {

// Loudness as meters measure it, for stereo at 48 kHz. Header-only: the content tests measure
// the generated files with the very same meter the tool levels them by. A signal is given as
// `sample(frame, channel)` (channel 0 left, 1 right), so a sum of clips can be measured without
// first being mixed into a buffer.

// The K-weighting of one channel: a high shelf for the head, then a high-pass for the ear, with
// the standard's coefficients for 48 kHz.
class KWeighting {
public:
    double Process(double x) {
        const double shelf = 1.53512485958697 * x - 2.69169618940638 * _x1 +
                             1.19839281085285 * _x2 + 1.69065929318241 * _s1 -
                             0.73248077421585 * _s2;
        const double heard =
            shelf - 2.0 * _s1 + _s2 + 1.99004745483398 * _h1 - 0.99007225036621 * _h2;
        _x2 = _x1, _x1 = x;
        _s2 = _s1, _s1 = shelf;
        _h2 = _h1, _h1 = heard;
        return heard;
    }

private:
    double _x1 = 0, _x2 = 0, _s1 = 0, _s2 = 0, _h1 = 0, _h2 = 0;
};

inline double PowerToLufs(double power) {
    return -0.691 + 10.0 * std::log10(std::max(power, 1e-20));
}

// Integrated loudness (LUFS): K-weighted power over blocks of 400 ms that overlap by 75 %,
// averaged over the blocks above -70 LUFS and within 10 LU of those blocks' own loudness, so
// silences and quiet passages do not pull the figure down.
template <class Sample>
double IntegratedLoudness(int64_t frames, Sample&& sample) {
    constexpr int64_t Block = 19200;  // 400 ms
    constexpr int64_t Hop = Block / 4;
    constexpr double AbsoluteGate = -70.0;
    constexpr double RelativeGate = -10.0;

    // The power of each hop of 100 ms, both channels summed; a block is four hops.
    std::vector<double> hops(static_cast<size_t>(frames / Hop), 0.0);
    for (int channel = 0; channel < 2; ++channel) {
        KWeighting weighting;
        for (int64_t i = 0; i < static_cast<int64_t>(hops.size()) * Hop; ++i) {
            const double y = weighting.Process(sample(i, channel));
            hops[static_cast<size_t>(i / Hop)] += y * y;
        }
    }
    std::vector<double> blocks;
    for (size_t h = 3; h < hops.size(); ++h) {
        blocks.push_back((hops[h - 3] + hops[h - 2] + hops[h - 1] + hops[h]) /
                         static_cast<double>(Block));
    }
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int64_t count = 0;
        for (double power : blocks) {
            if (PowerToLufs(power) > gate) {
                sum += power;
                ++count;
            }
        }
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    const double ungated = gatedMean(AbsoluteGate);
    if (ungated <= 0.0) {
        return PowerToLufs(0.0);
    }
    return PowerToLufs(gatedMean(std::max(AbsoluteGate, PowerToLufs(ungated) + RelativeGate)));
}

}  // namespace GlimmoSynth
