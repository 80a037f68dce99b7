#include "Colour.h"

#include <algorithm>

namespace GlimmoArt {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Colour> Colour::FromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    double channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        auto high = HexDigit(text[1 + i * 2]);
        auto low = HexDigit(text[2 + i * 2]);
        if (!high || !low) {
            return std::nullopt;
        }
        channels[i] = (*high * 16 + *low) / 255.0;
    }
    return Colour{channels[0], channels[1], channels[2], channels[3]};
}

Colour Colour::Mix(const Colour& other, double amount) const {
    double t = std::clamp(amount, 0.0, 1.0);
    return {R + (other.R - R) * t, G + (other.G - G) * t, B + (other.B - B) * t,
            A + (other.A - A) * t};
}

void SetSource(cairo_t* cr, const Colour& colour) {
    cairo_set_source_rgba(cr, colour.R, colour.G, colour.B, colour.A);
}

void AddStop(cairo_pattern_t* pattern, double offset, const Colour& colour) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, colour.R, colour.G, colour.B, colour.A);
}

}  // namespace GlimmoArt
