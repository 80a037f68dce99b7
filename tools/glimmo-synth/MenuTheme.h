#pragma once

#include "tools/glimmo-synth/StereoBuffer.h"
#include "tools/glimmo-synth/ThemeRecipe.h"

namespace GlimmoSynth {

// The menus' theme as one clip that loops: every part rendered as a chapter's loops are (what
// rings on past the end folded onto the start, so the clip's end runs on into its start without a
// step), levelled as a chapter's loops are, summed, and brought to the recipe's loudness, its
// peaks kept under the loop ceiling.
StereoBuffer RenderMenuTheme(const ThemeRecipe& theme);

}  // namespace GlimmoSynth
