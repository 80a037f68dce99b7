#pragma once

#include <functional>
#include <memory>

#include <cairo.h>

#include "Canvas.h"

namespace GlimmoArt {

// Draws a picture on a context; where its origin lies is the caller's agreement with the sheet.
using Painter = std::function<void(cairo_t* cr)>;

// What a painter paints about its origin (y down), drawn once and cut to the pixels it actually
// covers, with a ring of margin transparent pixels around them, so a cell made of it never
// cuts an arm or a hat.
class FittedPicture {
public:
    // Throws an ArtError when the painter paints nothing, or far more than any sprite can hold.
    FittedPicture(const Painter& painter, int margin);

    cairo_surface_t* Surface() const { return _canvas->Surface(); }
    int Width() const { return _canvas->Width(); }
    int Height() const { return _canvas->Height(); }
    // The painter's origin in the picture, in pixels from its top-left corner.
    int OriginX() const { return _originX; }
    int OriginY() const { return _originY; }

private:
    std::unique_ptr<Canvas> _canvas;
    int _originX = 0, _originY = 0;
};

}  // namespace GlimmoArt
