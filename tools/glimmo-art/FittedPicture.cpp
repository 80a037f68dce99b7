#include "FittedPicture.h"

#include <cmath>
#include <cstdint>

#include "ArtError.h"

namespace GlimmoArt {

namespace {

// Larger than any sheet may be: a painter reaching further paints without bounds.
constexpr double FarthestInk = 8192;

struct PixelBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom exclusive
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// Where the painter's ink may fall, from a recording of it: whole pixels, one more on each side
// for anti-aliasing.
PixelBox InkReach(const Painter& painter) {
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(recording);
    // The same settings a canvas paints with, so strokes reach as far.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    painter(cr);
    cairo_destroy(cr);
    double x = 0, y = 0, width = 0, height = 0;
    cairo_recording_surface_ink_extents(recording, &x, &y, &width, &height);
    cairo_surface_destroy(recording);
    if (width <= 0 || height <= 0) {
        throw ArtError("a picture paints nothing");
    }
    if (width > FarthestInk || height > FarthestInk) {
        throw ArtError("a picture paints without bounds");
    }
    return {static_cast<int>(std::floor(x)) - 1, static_cast<int>(std::floor(y)) - 1,
            static_cast<int>(std::ceil(x + width)) + 1,
            static_cast<int>(std::ceil(y + height)) + 1};
}

// The box of the image's pixels that are not fully transparent, in its own pixels.
PixelBox CoveredPixels(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    PixelBox box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0) {
                box.Left = std::min(box.Left, x);
                box.Right = std::max(box.Right, x + 1);
                box.Top = std::min(box.Top, y);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
        }
    }
    if (box.Right <= box.Left) {
        throw ArtError("a picture paints nothing");
    }
    return box;
}

bool TouchesEdge(const PixelBox& covered, const PixelBox& reach) {
    return covered.Left == 0 || covered.Top == 0 || covered.Right == reach.Width() ||
           covered.Bottom == reach.Height();
}

}  // namespace

FittedPicture::FittedPicture(const Painter& painter, int margin) {
    // Painted where its ink may reach, then cut to the pixels it covered: the reach is its
    // shapes' bounds, wider than the ink of soft or clipped shapes. Should ink still touch the
    // reach's edge, the picture is painted again with room to spare.
    PixelBox reach = InkReach(painter);
    std::unique_ptr<Canvas> scratch;
    PixelBox covered;
    for (int attempt = 0;; ++attempt) {
        scratch = std::make_unique<Canvas>(reach.Width(), reach.Height());
        {
            SavedState saved(scratch->Context());
            cairo_translate(scratch->Context(), -reach.Left, -reach.Top);
            painter(scratch->Context());
        }
        covered = CoveredPixels(scratch->Surface());
        if (!TouchesEdge(covered, reach) || attempt == 2) {
            break;
        }
        constexpr int Spare = 64;
        reach = {reach.Left - Spare, reach.Top - Spare, reach.Right + Spare, reach.Bottom + Spare};
    }
    _canvas = std::make_unique<Canvas>(covered.Width() + 2 * margin, covered.Height() + 2 * margin);
    cairo_t* cr = _canvas->Context();
    cairo_set_source_surface(cr, scratch->Surface(), margin - covered.Left, margin - covered.Top);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    _originX = margin - covered.Left - reach.Left;
    _originY = margin - covered.Top - reach.Top;
}

}  // namespace GlimmoArt
