#pragma once

#include <string>
#include <string_view>

#include "tools/glimmo-synth/Instrument.h"

namespace GlimmoSynth {

// Sung voices: a glottal pulse (or a buzz, for robots) through five formant band-passes that
// move from syllable to syllable. A syllable is an optional onset consonant, a vowel and an
// optional second vowel the note glides to: "a", "oh" is not one but "o" is, "ya", "wu", "hei",
// "mu", "la", "da", "m" (a hum through closed lips), "n".
ParamRules HumRules();
ParamRules ChantRules();
ParamRules VowelRules();

std::unique_ptr<Instrument> MakeVoice(const Params& params);

// An empty message when the syllable can be sung.
std::string CheckSyllable(std::string_view syllable);

}  // namespace GlimmoSynth
