#pragma once

#include <optional>
#include <string_view>

#include <cairo.h>

namespace GlimmoArt {

// A straight (not premultiplied) colour, every channel 0 … 1.
struct Colour {
    double R = 0, G = 0, B = 0, A = 1;

    // "#rrggbb" or "#rrggbbaa"; none for anything else.
    static std::optional<Colour> FromHex(std::string_view text);

    Colour WithAlpha(double alpha) const { return {R, G, B, alpha}; }
    // Towards other by amount (0 keeps this colour, 1 gives other); alpha mixes too.
    Colour Mix(const Colour& other, double amount) const;
    Colour Lighter(double amount) const { return Mix({1, 1, 1, A}, amount); }
    Colour Darker(double amount) const { return Mix({0, 0, 0, A}, amount); }
    // Perceived brightness, 0 … 1.
    double Luminance() const { return 0.2126 * R + 0.7152 * G + 0.0722 * B; }
};

inline constexpr Colour White{1, 1, 1, 1};
inline constexpr Colour Black{0, 0, 0, 1};

void SetSource(cairo_t* cr, const Colour& colour);
// Fills the current path and strokes its outline.
void FillAndOutline(cairo_t* cr, const Colour& fill, const Colour& outline, double width);
void AddStop(cairo_pattern_t* pattern, double offset, const Colour& colour);

}  // namespace GlimmoArt
