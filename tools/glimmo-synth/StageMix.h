#pragma once

#include <vector>

#include "tools/glimmo-synth/StageRecipe.h"
#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

// How loud a chapter's loops get together, in step, as linear sample peaks (1 = full scale),
// before the slots' volume.
struct StageMix {
    // Every character's first loop at once (more than a stage can hold).
    double AllLoopsPeak = 0.0;
    // The loudest any stage of `slots` characters can be, each on either of its loops.
    double WorstStagePeak = 0.0;
};

// `characters[c]` holds character c's loops, all of one length.
StageMix MeasureStage(const std::vector<std::vector<StereoBuffer>>& characters, int slots);

// The integrated loudness (LUFS) of a full stage as it is heard. A full stage is the chapter's
// first `stage.Slots` characters (the slots filled from the start of the tray), each playing its
// loops as the game does, A then B (A twice for a character without a B), over those two passes,
// every slot at the stage's volume.
double FullStageLoudness(const std::vector<std::vector<StereoBuffer>>& characters,
                         const StageRecipe& stage);

}  // namespace GlimmoSynth
