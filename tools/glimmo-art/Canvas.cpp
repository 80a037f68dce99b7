/*
 * Owns the pairing of a cairo image with its drawing context, and builds closed paths that the
 * caller then fills, strokes or clips.
 */
#include "Canvas.h"

#include <algorithm>

namespace GlimmoArt {

// _cr is made from _surface, and members initialise in declaration order, so the class must keep
// declaring _surface first.
Canvas::Canvas(int width, int height)
    : _width(width),
      _height(height),
      _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      _cr(cairo_create(_surface)) {
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // Arcs larger than half a side would cross: a 40 by 20 rectangle asked for radius 38 gets 10.
    double r = std::min({radius, width / 2, height / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -Pi / 2, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, Pi / 2);
    cairo_arc(cr, x + r, y + height - r, r, Pi / 2, Pi);
    cairo_arc(cr, x + r, y + r, r, Pi, 3 * Pi / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    // Undoing the scale keeps the path but stops a later stroke's pen from being stretched with
    // it.
    cairo_restore(cr);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    cairo_close_path(cr);
}

}  // namespace GlimmoArt
