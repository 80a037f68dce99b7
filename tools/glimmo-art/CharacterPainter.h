#pragma once

#include <cairo.h>

#include "CharacterLook.h"

namespace GlimmoArt {

// The frame every character picture is drawn in: 2.2 × 2.75 world units at 216 pixels a unit
// (twice the size shown on a 1080-pixel-high screen), feet at the bottom middle.
inline constexpr int CharacterCellWidth = 476;
inline constexpr int CharacterCellHeight = 594;
inline constexpr double CharacterPixelsPerUnit = 216;
// The ground line inside the cell, y down; the gap below holds the shadow.
inline constexpr double CharacterGroundY = 576;

// Draws a character in a pose with its feet at (x, groundY) of the context (y down), at a scale.
void PaintCharacter(cairo_t* cr, const CharacterLook& look, const Pose& pose, double x,
                    double groundY, double scale);

// A featureless body (with its feet) in one fill and a rim outside it, for the empty slot and
// the backdrops; drawn with its feet at (x, groundY), grown by scale about them.
void PaintSilhouette(cairo_t* cr, const BodyGeometry& body, const Colour& fill, const Colour& rim,
                     double rimWidth, double x, double groundY, double scale);

}  // namespace GlimmoArt
