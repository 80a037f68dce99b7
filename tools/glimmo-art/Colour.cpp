/*
 * Turns hex text into colours of doubles, blends them and hands them to cairo. The cairo helpers
 * change only the context or pattern they are given.
 */
#include "Colour.h"

#include <algorithm>

#include "tools/common/HexColour.h"

namespace GlimmoArt {

// Each byte is divided by 255, so 255 gives exactly 1 and 51 gives 0.2. A failed parse is passed
// on as nullopt, never as a default colour.
std::optional<Colour> Colour::FromHex(std::string_view text) {
    auto channels = GlimmoTools::ParseHexColour(text);
    if (!channels) {
        return std::nullopt;
    }
    return Colour{(*channels)[0] / 255.0, (*channels)[1] / 255.0, (*channels)[2] / 255.0,
                  (*channels)[3] / 255.0};
}

// The clamp keeps the result between the two colours even for an amount outside 0 to 1. Going from
// R 0.2 to R 1 by 0.25 gives 0.4.
Colour Colour::Mix(const Colour& other, double amount) const {
    double t = std::clamp(amount, 0.0, 1.0);
    return {R + (other.R - R) * t, G + (other.G - G) * t, B + (other.B - B) * t,
            A + (other.A - A) * t};
}

void SetSource(cairo_t* cr, const Colour& colour) {
    cairo_set_source_rgba(cr, colour.R, colour.G, colour.B, colour.A);
}

void FillAndOutline(cairo_t* cr, const Colour& fill, const Colour& outline, double width) {
    SetSource(cr, fill);
    // Preserving the path lets the stroke follow the same shape; the stroke then clears it. Cairo
    // centres the stroke on the edge, so half the width lies outside the fill.
    cairo_fill_preserve(cr);
    SetSource(cr, outline);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void AddStop(cairo_pattern_t* pattern, double offset, const Colour& colour) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, colour.R, colour.G, colour.B, colour.A);
}

}  // namespace GlimmoArt
