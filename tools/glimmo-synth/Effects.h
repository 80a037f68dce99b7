#pragma once

#include "tools/glimmo-synth/Instrument.h"

namespace GlimmoSynth {

// The effects characters: risers and sweeps of filtered noise over a rising or falling tone,
// bleeps and chirps, and textures (vinyl, wind) that run through the whole loop.
ParamRules RiserRules();
ParamRules SweepRules();
ParamRules BleepRules();
ParamRules TextureRules();

std::unique_ptr<Instrument> MakeRiser(const Params& params);
std::unique_ptr<Instrument> MakeSweep(const Params& params);
std::unique_ptr<Instrument> MakeBleep(const Params& params);
std::unique_ptr<Instrument> MakeTexture(const Params& params);

}  // namespace GlimmoSynth
