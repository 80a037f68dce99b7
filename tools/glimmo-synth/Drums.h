/*
 * Offers every drum as a pair of functions: the Rules list the settings it understands and the
 * Make builds it from them. The drum reads its settings by those names, so a renamed one must
 * change on both sides.
 */
#pragma once

#include "tools/glimmo-synth/Instrument.h"

namespace GlimmoSynth {

// Drum synthesis: each hit made from oscillators, noise, filters and envelopes.
ParamRules KickRules();
ParamRules SnareRules();
ParamRules ClapRules();
ParamRules HatsRules();
ParamRules ShakerRules();
ParamRules CongaRules();
ParamRules ClaveRules();
ParamRules PercRules();

std::unique_ptr<Instrument> MakeKick(const Params& params);
std::unique_ptr<Instrument> MakeSnare(const Params& params);
std::unique_ptr<Instrument> MakeClap(const Params& params);
std::unique_ptr<Instrument> MakeHats(const Params& params);
std::unique_ptr<Instrument> MakeShaker(const Params& params);
std::unique_ptr<Instrument> MakeConga(const Params& params);
std::unique_ptr<Instrument> MakeClave(const Params& params);
std::unique_ptr<Instrument> MakePerc(const Params& params);

}  // namespace GlimmoSynth
