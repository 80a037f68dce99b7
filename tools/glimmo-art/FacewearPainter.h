#pragma once

#include <cairo.h>

#include "CharacterLook.h"

namespace GlimmoArt {

// The costume pieces worn across the eyes and the face or under the mouth, in character space
// (y up); a mask or bandana ties behind the head, so its tails or knot paint behind the body.
void PaintGlasses(cairo_t* cr, const CharacterLook& look);
void PaintMaskBand(cairo_t* cr, const CharacterLook& look);
void PaintMaskTails(cairo_t* cr, const CharacterLook& look, const Pose& pose);
// Sunglasses with a straight brow bar and lenses that catch the neon.
void PaintShades(cairo_t* cr, const CharacterLook& look);
// A striped scarf wound under the mouth, one end hanging down and swinging.
void PaintScarf(cairo_t* cr, const CharacterLook& look, const Pose& pose);
// One band of tinted glass across both eyes: the eyes show through it.
void PaintVisor(cairo_t* cr, const CharacterLook& look);
// A dotted headband above the eyes; its knot's ends sway behind the head.
void PaintBandanaBand(cairo_t* cr, const CharacterLook& look);
void PaintBandanaKnot(cairo_t* cr, const CharacterLook& look, const Pose& pose);
// Round goggles with thick rims and a strap around the head.
void PaintGoggles(cairo_t* cr, const CharacterLook& look);

}  // namespace GlimmoArt
