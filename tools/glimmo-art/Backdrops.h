#pragma once

#include <cairo.h>

#include "ChapterRecipe.h"
#include "LookRecipe.h"

namespace GlimmoArt {

inline constexpr int BackdropWidth = 1920, BackdropHeight = 1080;
inline constexpr int FloorWidth = 1920, FloorHeight = 240;
// Where the floor's top edge crosses the backdrop (1.3 units below the middle, 108 pixels a
// unit): the horizon of every world.
inline constexpr double BackdropHorizon = BackdropHeight / 2.0 + 1.3 * 108;

// Each paints at the context's origin, y down, in its own size.
void PaintBackdrop(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look);
void PaintFloor(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look);
}  // namespace GlimmoArt
