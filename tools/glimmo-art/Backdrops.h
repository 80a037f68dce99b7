#pragma once

#include <cairo.h>

#include "ChapterRecipe.h"
#include "LookRecipe.h"

namespace GlimmoArt {

inline constexpr int BackdropWidth = 1920, BackdropHeight = 1080;
inline constexpr int FloorWidth = 1920, FloorHeight = 240;
inline constexpr int CardWidth = 320, CardHeight = 440;

// Each paints at the context's origin, y down, in its own size.
void PaintBackdrop(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look);
void PaintFloor(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look);
// The chapter selection card: the backdrop's world in small with the chapter's first
// characters on its floor, and a darker band below for the card's label.
void PaintCard(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look,
               const LookRecipe& looks);

}  // namespace GlimmoArt
