#pragma once

#include <cstdint>

#include "tools/glimmo-synth/Params.h"
#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

// A part's effects after its instrument: tone filters, tape wow, a chorus, a tempo-synced delay,
// reverb, a pump on the beat, stereo width and pan. Every one of them is linear, so a pass's
// effects can be rendered on their own and their tails folded onto the loop's start.
struct EffectsRecipe {
    Params Tone;    // highpass, lowpass, width, pump, pan
    Params Wow;     // cents, cycles (per loop)
    Params Chorus;  // mix, delay, depth (ms), cycles (per loop)
    Params Delay;   // beats, feedback, mix, tone, pingpong
    Params Reverb;  // mix, size, damping, predelay, highpass
};

ParamRules ToneRules();
ParamRules WowRules();
ParamRules ChorusRules();
ParamRules DelayRules();
ParamRules ReverbRules();

// Runs the effects over a pass of the part, rendered from the loop's start.
void ApplyEffects(const EffectsRecipe& effects, int64_t loopFrames, int64_t beatFrames,
                  StereoBuffer& buffer);

}  // namespace GlimmoSynth
