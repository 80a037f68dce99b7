#pragma once

#include <vector>

#include "tools/glimmo-synth/StageRecipe.h"
#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

// Levels are set in steps. Every character's loops first have their sharpest peaks limited to a
// little above their loudness (see LimitPeaks), and are brought to one loudness (plus the
// recipe's trim), unless that would push a peak over the loop ceiling: so the loops of a chapter
// sit together and none is only a peak. Then the whole chapter takes one gain that brings
// its full stage, as heard, to the stage's loudness, unless the loudest stage (or every first
// loop at once) would then peak over the mixer's limiter: the limiter is the safety net, not the
// plan, so then the peak wins and the stage is quieter.
struct LevelTargets {
    static constexpr double LoopPeakToLoudness = 10.0;  // dB over the loop's integrated loudness
    static constexpr double LoopLoudness = -23.0;       // LUFS integrated
    static constexpr double LoopCeiling = -7.0;         // dBFS sample peak of any one loop, then
    static constexpr double StageLoudness = -14.0;      // LUFS integrated, a full stage as heard
    static constexpr double StagePeak = -1.0;           // dBFS as heard: where the limiter starts
};

// Integrated loudness (LUFS) of the loops played one after the other.
double Loudness(const std::vector<StereoBuffer>& loops);

double Peak(const std::vector<StereoBuffer>& loops);

// Scales the loops together to `loudness` (LUFS), unless their peak would then pass `ceilingDb`;
// returns the gain applied (dB).
double BringTo(std::vector<StereoBuffer>& loops, double loudness, double ceilingDb);

// Scales the loops of one character together to the loop loudness; returns the gain applied (dB).
double Normalise(std::vector<StereoBuffer>& loops, double trimDb);

// How a chapter's stage came out, as heard (after the slots' volume).
struct StageLevel {
    double GainDb = 0.0;          // applied to every loop of the chapter
    double Loudness = 0.0;        // LUFS, the full stage
    double WorstStagePeak = 0.0;  // dBFS, the loudest stage
    double AllLoopsPeak = 0.0;    // dBFS, every first loop at once
    bool HeldBack = false;        // the peaks kept the stage under its loudness
};

// Scales every loop of the chapter (`characters[c]` holds character c's loops) by one gain, as
// the targets say.
StageLevel LevelStage(std::vector<std::vector<StereoBuffer>>& characters, const StageRecipe& stage);

}  // namespace GlimmoSynth
