/*
 * Supplies the shading, brow height and dome outline that costume pieces build on. Dome only lays
 * a path, so the caller must fill it, for example with FillShaded.
 */
#include "CostumeShapes.h"

#include <algorithm>

#include "Colour.h"

namespace GlimmoArt {

void FillShaded(cairo_t* cr, const Colour& colour, double yLow, double yHigh,
                const Colour& outline) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, yHigh, 0, yLow);
    AddStop(shade, 0, colour.Lighter(0.22));
    AddStop(shade, 1, colour.Darker(0.12));
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this releases only the local one.
    cairo_pattern_destroy(shade);
    SetSource(cr, outline);
    cairo_set_line_width(cr, CostumeLine);
    cairo_stroke(cr);
}

double BrowLine(const BodyGeometry& body) {
    // The higher of two lines wins: one clears the eyes, the other lies 27% of the height below
    // the top. With EyeY 200, EyeR 25, Top 300 and Height 300 they are 240 and 219, so the result
    // is 240.
    return std::max(body.EyeY() + body.EyeR() * 1.12 + 12, body.Top() - body.Height() * 0.27);
}

void Dome(cairo_t* cr, const BodyGeometry& body, double base, double rise, double spread) {
    // The width is measured at the base, so the dome's foot overhangs the head by spread on each
    // side there.
    double a = body.HalfWidthAt(base) + spread;
    double top = body.Top() + rise;
    cairo_move_to(cr, -a, base);
    cairo_curve_to(cr, -a, top - (top - base) * 0.1, -a * 0.55, top, 0, top);
    cairo_curve_to(cr, a * 0.55, top, a, top - (top - base) * 0.1, a, base);
    cairo_close_path(cr);
}

}  // namespace GlimmoArt
