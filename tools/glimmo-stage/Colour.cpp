#include "tools/glimmo-stage/Colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace GlimmoStage {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int Channel(double value) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

}  // namespace

std::optional<Colour> Colour::Parse(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    int channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        int high = HexDigit(text[1 + 2 * i]);
        int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = high * 16 + low;
    }
    return Colour{channels[0], channels[1], channels[2], channels[3]};
}

std::string Colour::Hex() const {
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
