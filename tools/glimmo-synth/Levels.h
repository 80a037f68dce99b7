#pragma once

#include <vector>

#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

// Every loop is brought to one loudness (plus its recipe's trim), unless that would push its
// peak over the ceiling: then the ceiling wins. So loops sit together and a full stage keeps its
// headroom; the engine's limiter only catches rare coincidences.
struct LevelTargets {
    static constexpr double Loudness = -23.0;  // LUFS-like, ungated, over the loop
    static constexpr double Ceiling = -7.0;    // dBFS sample peak of any one loop
};

// K-weighted loudness of the loops played one after the other (in steady state, as they repeat),
// in LUFS without gating.
double Loudness(const std::vector<StereoBuffer>& loops);

double Peak(const std::vector<StereoBuffer>& loops);

// Scales the loops of one character together; returns the gain applied (dB).
double Normalise(std::vector<StereoBuffer>& loops, double trimDb);

}  // namespace GlimmoSynth
