#pragma once

#include "tools/glimmo-synth/Instrument.h"

namespace GlimmoSynth {

// The effects characters: risers and sweeps of filtered noise over a rising or falling tone,
// bleeps and chirps, and textures (vinyl, wind) that run through the whole loop.
ParamSpecs RiserSpecs();
ParamSpecs SweepSpecs();
ParamSpecs BleepSpecs();
ParamSpecs TextureSpecs();

std::unique_ptr<Instrument> MakeRiser(const Params& params);
std::unique_ptr<Instrument> MakeSweep(const Params& params);
std::unique_ptr<Instrument> MakeBleep(const Params& params);
std::unique_ptr<Instrument> MakeTexture(const Params& params);

}  // namespace GlimmoSynth
