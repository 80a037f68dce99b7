#pragma once

#include "tools/glimmo-synth/Instrument.h"

namespace GlimmoSynth {

// The subtractive voice behind the basses, leads, arpeggios, pads and stabs: detuned
// oscillators (saw, square, pulse, triangle, sine) with a sub-octave, through a resonant
// low-pass (the ladder, or the state-variable filter) with its own envelope, an amplitude
// envelope, glide and vibrato. The parts differ only in their defaults.
ParamRules BassRules();
ParamRules AcidBassRules();
ParamRules LeadRules();
ParamRules ArpRules();
ParamRules PadRules();
ParamRules StabsRules();

std::unique_ptr<Instrument> MakeSubtractive(const Params& params);

}  // namespace GlimmoSynth
