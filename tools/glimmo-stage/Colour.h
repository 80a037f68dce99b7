#pragma once

#include <optional>
#include <string>

namespace GlimmoStage {

// An 8-bit RGBA colour, written as content reads colours: "#rrggbbaa".
struct Colour {
    int R = 0, G = 0, B = 0, A = 255;

    // "#rrggbb" or "#rrggbbaa"; none for anything else.
    static std::optional<Colour> Parse(const std::string& text);
    std::string Hex() const;

    Colour WithAlpha(double alpha) const;
    // Each channel times `factor` (0 black, 1 unchanged), alpha kept.
    Colour Scaled(double factor) const;
    // The straight mix of the two, `amount` of the way towards `other`.
    Colour MixedWith(const Colour& other, double amount) const;
};

}  // namespace GlimmoStage
