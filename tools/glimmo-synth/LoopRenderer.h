#pragma once

#include <vector>

#include "tools/glimmo-synth/Arrangement.h"
#include "tools/glimmo-synth/SoundRecipe.h"
#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

// Renders a character's loops (its loop, and its variation when it has one), each exactly one
// loop long. The game plays them one after the other, A B A B (or A A A), so whatever rings past
// a pass's end — a held note, a release, an echo, the reverb — is added onto the start of the
// loop that follows it, as it would be heard.
std::vector<StereoBuffer> RenderCharacter(const Song& song, const CharacterSound& character);

}  // namespace GlimmoSynth
