#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/glimmo-synth/SynthOptions.h"

namespace GlimmoSynth {

struct LoopReport {
    std::string Name;       // the clip, e.g. "Mode1_Kick_A"
    double Loudness = 0.0;  // LUFS, after levelling
    double Peak = 0.0;      // dBFS
};

// The chapter's stage as heard (at the slots' volume); see LevelStage.
struct ChapterReport {
    std::string Mode;
    std::vector<LoopReport> Loops;
    int Slots = 0;
    double StageLoudness = 0.0;   // LUFS integrated, a full stage
    double AllLoopsPeak = 0.0;    // dBFS
    double WorstStagePeak = 0.0;  // dBFS
    bool HeldBack = false;        // the peaks kept the stage under its loudness
};

struct SynthReport {
    std::vector<ChapterReport> Chapters;
    std::optional<LoopReport> Theme;  // the menus' theme, with the UI sounds
    std::vector<std::string> Files;
    int64_t Bytes = 0;
};

// Reads every recipe asked for first (so a bad one stops the run before anything is written),
// then renders and writes audio/NAME.wav under options.Out: the chapters' loops, the UI sounds and
// the menus' theme. Throws RecipeError for a recipe it
// cannot follow and std::runtime_error when a file cannot be written.
SynthReport Synthesise(const SynthOptions& options);

}  // namespace GlimmoSynth
