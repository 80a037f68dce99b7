#pragma once

#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

// A plate-like stereo reverb of eight damped combs and four all-passes a channel, the right
// channel's delays a little longer than the left's. Adds its wet signal into `buffer`.
void AddReverb(StereoBuffer& buffer, double mix, double size, double damping, double predelay,
               double highpass);

}  // namespace GlimmoSynth
