#pragma once

#include "tools/glimmo-synth/Instrument.h"

namespace GlimmoSynth {

// Struck and plucked instruments: the electric piano (FM with a tine), the marimba (modes of a
// struck bar), bells (inharmonic FM) and the plucked string (Karplus-Strong).
ParamRules KeysRules();
ParamRules MarimbaRules();
ParamRules BellsRules();
ParamRules PluckRules();

std::unique_ptr<Instrument> MakeKeys(const Params& params);
std::unique_ptr<Instrument> MakeMarimba(const Params& params);
std::unique_ptr<Instrument> MakeBells(const Params& params);
std::unique_ptr<Instrument> MakePluck(const Params& params);

}  // namespace GlimmoSynth
