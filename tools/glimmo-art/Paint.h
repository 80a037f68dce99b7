#pragma once

#include <initializer_list>
#include <utility>

#include <cairo.h>

#include "Colour.h"

namespace GlimmoArt {

// Fills the rectangle with a gradient from top (offset 0) to bottom (offset 1).
void VerticalGradient(cairo_t* cr, double x, double y, double width, double height,
                      std::initializer_list<std::pair<double, Colour>> stops);
// A soft round glow fading out to nothing at radius.
void Glow(cairo_t* cr, double x, double y, double radius, const Colour& colour);
// A four-pointed twinkle.
void Twinkle(cairo_t* cr, double x, double y, double size, const Colour& colour);

}  // namespace GlimmoArt
