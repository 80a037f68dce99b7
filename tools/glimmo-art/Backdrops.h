#pragma once

#include <cairo.h>

#include "ChapterRecipe.h"
#include "LookRecipe.h"

namespace GlimmoArt {

// The stage's backdrop and floor are shown at 108 pixels a world unit. The backdrop is centred
// BackdropCentreY above the world's origin (the stage generator places it there); with the
// floor below the feet line it covers the widest view (21:9 at 10 units of height: 23.3 units)
// and the tallest (the iPad's 13 units), so no screen shape shows its edge.
inline constexpr double BackdropPixelsPerUnit = 108;
inline constexpr int BackdropWidth = 2560, BackdropHeight = 1040;
inline constexpr double BackdropCentreY = 1.8;
// The slots' feet line in world units (layout.json's feetY): the horizon of every world.
inline constexpr double StageFeetY = -2.4;
inline constexpr double BackdropHorizon =
    BackdropHeight / 2.0 + (BackdropCentreY - StageFeetY) * BackdropPixelsPerUnit;
// The floor hangs from the feet line to below the tallest view's bottom edge.
inline constexpr int FloorWidth = 2560, FloorHeight = 456;

// What a 16:9 phone shows of the backdrop (10 × 17.8 units about the world's origin), y down:
// what matters lies inside it, and the rest only widens the same world.
inline constexpr double BackdropFrameWidth = 1920, BackdropFrameHeight = 1080;
inline constexpr double BackdropFrameLeft = (BackdropWidth - BackdropFrameWidth) / 2;
inline constexpr double BackdropFrameTop =
    BackdropHeight / 2.0 - (5 - BackdropCentreY) * BackdropPixelsPerUnit;

// Each paints at the context's origin, y down, in its own size.
void PaintBackdrop(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look);
void PaintFloor(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look);
}  // namespace GlimmoArt
