/*
 * Measures how loud a chapter's loops get when they play together, as sample peaks and as
 * integrated loudness. Both measurements walk the loops in step, frame by frame, and take the
 * length from the first character's first loop. They therefore need at least one loop for each
 * character and the same number of frames in every loop; with no characters they return the result
 * for silence.
 */
#include "tools/glimmo-synth/StageMix.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/glimmo-synth/Loudness.h"

namespace GlimmoSynth {

namespace {

// The largest sum of at most `slots` of the values (only the positive ones help).
double LargestSum(std::vector<double>& values, int slots) {
    double positive = 0.0;
    int count = 0;
    for (double value : values) {
        if (value > 0) {
            positive += value;
            ++count;
        }
    }
    // With no more positive values than slots, all of them fit and no sorting is needed. Otherwise
    // {0.5, -0.2, 0.4, 0.3} with 2 slots gives 0.9.
    if (count <= slots) {
        return positive;
    }
    const size_t take = std::min(values.size(), static_cast<size_t>(slots));
    // This reorders the caller's vector, which is fine because MeasureStage refills it for every
    // sample.
    std::partial_sort(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(take),
                      values.end(), std::greater<>());
    double sum = 0.0;
    for (size_t i = 0; i < take && values[i] > 0; ++i) {
        sum += values[i];
    }
    return sum;
}

}  // namespace

StageMix MeasureStage(const std::vector<std::vector<StereoBuffer>>& characters, int slots) {
    StageMix mix;
    if (characters.empty() || characters.front().empty()) {
        return mix;
    }
    const int64_t frames = characters.front().front().Frames();
    std::vector<double> highs(characters.size()), lows(characters.size());
    for (int channel = 0; channel < 2; ++channel) {
        for (int64_t i = 0; i < frames; ++i) {
            double all = 0.0;
            for (size_t c = 0; c < characters.size(); ++c) {
                double high = -1e9, low = 1e9;
                for (const StereoBuffer& loop : characters[c]) {
                    double value = (channel == 0 ? loop.Left : loop.Right)[static_cast<size_t>(i)];
                    high = std::max(high, value);
                    low = std::min(low, value);
                }
                const StereoBuffer& first = characters[c].front();
                all += (channel == 0 ? first.Left : first.Right)[static_cast<size_t>(i)];
                highs[c] = high;
                // Stored negated so that a downward swing can be summed and compared like an
                // upward one: a lowest sample of -0.6 becomes 0.6.
                lows[c] = -low;
            }
            // Per sample, the loudest stage takes the characters pushing furthest one way; only
            // samples that could beat the loudest so far need the sorting.
            double boundHigh = 0.0, boundLow = 0.0;
            for (size_t c = 0; c < characters.size(); ++c) {
                boundHigh += std::max(0.0, highs[c]);
                boundLow += std::max(0.0, lows[c]);
            }
            // The bound ignores the slot limit, so it is never below the real sum. When it does
            // exceed the worst peak, the sum limited to the slots may still fall short, hence the
            // `max`.
            if (boundHigh > mix.WorstStagePeak) {
                mix.WorstStagePeak = std::max(mix.WorstStagePeak, LargestSum(highs, slots));
            }
            if (boundLow > mix.WorstStagePeak) {
                mix.WorstStagePeak = std::max(mix.WorstStagePeak, LargestSum(lows, slots));
            }
            mix.AllLoopsPeak = std::max(mix.AllLoopsPeak, std::abs(all));
        }
    }
    return mix;
}

double FullStageLoudness(const std::vector<std::vector<StereoBuffer>>& characters,
                         const StageRecipe& stage) {
    if (characters.empty() || characters.front().empty()) {
        return PowerToLufs(0.0);
    }
    // A chapter may have fewer characters than the stage has slots.
    const size_t count = std::min(characters.size(), static_cast<size_t>(stage.Slots));
    const int64_t frames = characters.front().front().Frames();
    return IntegratedLoudness(2 * frames, [&](int64_t i, int channel) {
        const size_t pass = static_cast<size_t>(i / frames), at = static_cast<size_t>(i % frames);
        double sum = 0.0;
        for (size_t c = 0; c < count; ++c) {
            // The pass is 0 or 1. A character with two loops plays A then B; with one loop, 1 % 1
            // is 0 and A plays again.
            const StereoBuffer& loop = characters[c][pass % characters[c].size()];
            sum += (channel == 0 ? loop.Left : loop.Right)[at];
        }
        return sum * stage.Volume;
    });
}

}  // namespace GlimmoSynth
