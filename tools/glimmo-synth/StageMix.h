#pragma once

#include <vector>

#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

// How loud a chapter's loops get together, in step, as linear sample peaks (1 = full scale).
struct StageMix {
    // Every character's first loop at once (more than a stage can hold).
    double AllLoopsPeak = 0.0;
    // The loudest any stage of `slots` characters can be, each on either of its loops.
    double WorstStagePeak = 0.0;
};

// `characters[c]` holds character c's loops, all of one length.
StageMix MeasureStage(const std::vector<std::vector<StereoBuffer>>& characters, int slots);

}  // namespace GlimmoSynth
