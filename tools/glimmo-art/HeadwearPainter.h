#pragma once

#include <cairo.h>

#include "CharacterLook.h"

namespace GlimmoArt {

// The costume pieces worn on the head and over the ears, in character space (y up).
void PaintHeadphones(cairo_t* cr, const CharacterLook& look);
void PaintCap(cairo_t* cr, const CharacterLook& look, const Pose& pose);
void PaintBeanie(cairo_t* cr, const CharacterLook& look, const Pose& pose);
void PaintHair(cairo_t* cr, const CharacterLook& look, const Pose& pose);
void PaintTopHat(cairo_t* cr, const CharacterLook& look, const Pose& pose);
void PaintBow(cairo_t* cr, const CharacterLook& look, const Pose& pose);
void PaintFlower(cairo_t* cr, const CharacterLook& look, const Pose& pose);
void PaintAntennae(cairo_t* cr, const CharacterLook& look, const Pose& pose);
void PaintCrown(cairo_t* cr, const CharacterLook& look, const Pose& pose);
void PaintHorns(cairo_t* cr, const CharacterLook& look);
// A soft flat cap tilted over one ear, with its little stalk.
void PaintBeret(cairo_t* cr, const CharacterLook& look, const Pose& pose);
// A tall crest of spikes, fanned out and tipped in the trim colour.
void PaintMohawk(cairo_t* cr, const CharacterLook& look, const Pose& pose);
// A wide straw hat with a ribbon in the costume's colour.
void PaintSunhat(cairo_t* cr, const CharacterLook& look, const Pose& pose);
// A round metal helmet with rivets, side bolts and a little fin.
void PaintHelmet(cairo_t* cr, const CharacterLook& look);
// A floppy sleeping cap that droops to one side, its bobble swinging.
void PaintNightcap(cairo_t* cr, const CharacterLook& look, const Pose& pose);
// A glowing golden ring floating above the head.
void PaintHalo(cairo_t* cr, const CharacterLook& look, const Pose& pose);
// Fluffy muffs over the ears on a thin band.
void PaintEarmuffs(cairo_t* cr, const CharacterLook& look);

}  // namespace GlimmoArt
