#pragma once

#include <cairo.h>

#include "CharacterLook.h"

namespace GlimmoArt {

// A costume piece in three layers around the body, all in character space (y up): behind the
// body, on the body under the face, and in front of everything.
void PaintCostumeBack(cairo_t* cr, const CharacterLook& look, const Pose& pose);
void PaintCostumeUnderFace(cairo_t* cr, const CharacterLook& look, const Pose& pose);
void PaintCostumeFront(cairo_t* cr, const CharacterLook& look, const Pose& pose);

}  // namespace GlimmoArt
