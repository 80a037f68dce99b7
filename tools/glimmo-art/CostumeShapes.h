#pragma once

#include <cairo.h>

#include "BodyGeometry.h"
#include "Colour.h"

namespace GlimmoArt {

// What the costume pieces share, in character space (y up): their outline's width, a shaded
// fill, and the dome a hat or helmet sits on.
inline constexpr double CostumeLine = 7;

// Fills the current path with `colour`, lighter at `yHigh` than at `yLow`, and outlines it.
void FillShaded(cairo_t* cr, const Colour& colour, double yLow, double yHigh,
                const Colour& outline);
// The line above the eyes where a hat's dome starts.
double BrowLine(const BodyGeometry& body);
// A dome over the head from the brow line `base` up to `rise` above the top, `spread` wider
// than the head.
void Dome(cairo_t* cr, const BodyGeometry& body, double base, double rise, double spread);

}  // namespace GlimmoArt
