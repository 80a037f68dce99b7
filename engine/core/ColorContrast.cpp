/*
 * Measures contrast by turning sRGB channels into linear light, weighting them into one luminance
 * and comparing two of those.
 */
#include "engine/core/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

float LinearChannel(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float RelativeLuminance(Color colour) {
    return 0.2126f * LinearChannel(colour.R) + 0.7152f * LinearChannel(colour.G) +
           0.0722f * LinearChannel(colour.B);
}

float ContrastRatio(Color a, Color b) {
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    // The lighter colour goes on top, so argument order doesn't matter; black and white give 1.05
    // / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace Engine
