#pragma once

#include <cairo.h>

namespace GlimmoArt {

// An ARGB image and a cairo context drawing on it, released together. Starts transparent,
// anti-aliased.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Context() const { return _cr; }
    cairo_surface_t* Surface() const { return _surface; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    int _width;
    int _height;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

// Saves the context's state for the scope.
class SavedState {
public:
    explicit SavedState(cairo_t* cr) : _cr(cr) { cairo_save(_cr); }
    ~SavedState() { cairo_restore(_cr); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    cairo_t* _cr;
};

// Path helpers: each starts a new sub-path.
void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Circle(cairo_t* cr, double cx, double cy, double r);

inline constexpr double Pi = 3.14159265358979323846;

}  // namespace GlimmoArt
