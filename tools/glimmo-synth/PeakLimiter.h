#pragma once

#include <vector>

#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

// Holds the peaks of one character's loops within `peakToLoudness` dB of their integrated
// loudness: a look-ahead limiter, linked across the channels, whose gain is already down when a
// peak arrives and comes back up over a few tens of milliseconds. It runs over the loops as the
// game plays them, one after the other and round again, so where one loop meets the next the gain
// goes on smoothly. What it takes off is only the sharpest edges (a shaker's grains, a kick's
// first swing), which would otherwise set how loud a whole stage may be.
void LimitPeaks(std::vector<StereoBuffer>& loops, double peakToLoudness);

}  // namespace GlimmoSynth
