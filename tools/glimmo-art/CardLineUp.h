#pragma once

#include <cairo.h>

#include "ChapterRecipe.h"
#include "LookRecipe.h"

namespace GlimmoArt {

// The chapter's first three characters (or its first alone) dancing on its card's floor, their feet
// at ground (y down, the card's own pixels), so each card shows its own chapter's line-up.
void PaintCardLineUp(cairo_t* cr, const ChapterRecipe& chapter, const LookRecipe& looks,
                     double ground);

}  // namespace GlimmoArt
