#pragma once

#include <cairo.h>

#include "ChapterRecipe.h"
#include "LookRecipe.h"

namespace GlimmoArt {

inline constexpr int CardWidth = 320, CardHeight = 440;

// The chapter selection card, at the context's origin, y down: the backdrop's world in small with
// the chapter's first characters on its floor, and a darker band below for the card's label.
void PaintCard(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look,
               const LookRecipe& looks);

}  // namespace GlimmoArt
