/*
 * Small Cairo fills for gradients, glows and twinkles. Each builds a path, sets a source and fills
 * at once, which uses up the path but leaves the context's source changed for whatever is drawn
 * next.
 */
#include "Paint.h"

#include "Canvas.h"

namespace GlimmoArt {

void VerticalGradient(cairo_t* cr, double x, double y, double width, double height,
                      std::initializer_list<std::pair<double, Colour>> stops) {
    // The gradient line is vertical, so colour varies with y alone and its x can be 0 wherever the
    // rectangle lies.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + height);
    for (const auto& [offset, colour] : stops) {
        AddStop(gradient, offset, colour);
    }
    cairo_rectangle(cr, x, y, width, height);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The context holds its own reference to the pattern; this drops ours.
    cairo_pattern_destroy(gradient);
}

void Glow(cairo_t* cr, double x, double y, double radius, const Colour& colour) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    AddStop(glow, 0, colour);
    // Fades fast, then slowly: alpha 0.8 at the centre is 0.36 at 40% of the radius.
    AddStop(glow, 0.4, colour.WithAlpha(colour.A * 0.45));
    AddStop(glow, 1, colour.WithAlpha(0));
    Circle(cr, x, y, radius);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

void Twinkle(cairo_t* cr, double x, double y, double size, const Colour& colour) {
    cairo_move_to(cr, x, y - size);
    // Both control points sit at the centre, which pulls each side inwards between two tips.
    cairo_curve_to(cr, x, y, x, y, x + size, y);
    cairo_curve_to(cr, x, y, x, y, x, y + size);
    cairo_curve_to(cr, x, y, x, y, x - size, y);
    cairo_curve_to(cr, x, y, x, y, x, y - size);
    cairo_close_path(cr);
    SetSource(cr, colour);
    cairo_fill(cr);
}

}  // namespace GlimmoArt
