/*
 * Converts colours between hex text and four integer channels, and derives new colours whose
 * computed channels one helper rounds and holds to 0..255.
 */
#include "tools/glimmo-stage/Colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/common/HexColour.h"

namespace GlimmoStage {

namespace {

int Channel(double value) {
    // Halves round away from zero and the clamp comes after rounding, so 127.5 gives 128 and 300
    // gives 255.
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

}  // namespace

std::optional<Colour> Colour::Parse(const std::string& text) {
    auto channels = GlimmoTools::ParseHexColour(text);
    if (!channels) {
        return std::nullopt;
    }
    return Colour{(*channels)[0], (*channels)[1], (*channels)[2], (*channels)[3]};
}

std::string Colour::Hex() const {
    // Exactly '#', eight hex digits and the terminating null, which relies on channels of 0 to
    // 255.
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", R, G, B, A);
    return text;
}

Colour Colour::WithAlpha(double alpha) const {
    return {R, G, B, Channel(alpha * 255)};
}

Colour Colour::Scaled(double factor) const {
    return {Channel(R * factor), Channel(G * factor), Channel(B * factor), A};
}

Colour Colour::MixedWith(const Colour& other, double amount) const {
    auto mix = [amount](int a, int b) { return Channel(a + (b - a) * amount); };
    return {mix(R, other.R), mix(G, other.G), mix(B, other.B), mix(A, other.A)};
}

}  // namespace GlimmoStage
