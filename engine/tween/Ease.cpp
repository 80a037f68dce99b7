/*
 * Turns progress into eased progress and lists the curves by name for reflection. The power curves
 * share three helpers that take the exponent; the sine and overshooting curves are computed in
 * place.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

std::span<const EnumEntry> EnumInfo<Ease>::Entries() {
    // The numbers follow the order of Ease's enumerators, so a curve added there needs its
    // matching entry here.
    static constexpr EnumEntry entries[] = {
        {"Linear", 0},   {"InQuad", 1},     {"OutQuad", 2},    {"InOutQuad", 3}, {"InCubic", 4},
        {"OutCubic", 5}, {"InOutCubic", 6}, {"InQuint", 7},    {"OutQuint", 8},  {"InOutQuint", 9},
        {"InSine", 10},  {"OutSine", 11},   {"InOutSine", 12}, {"OutBack", 13},
    };
    return entries;
}

namespace {

float In(float t, int power) {
    return std::pow(t, static_cast<float>(power));
}
// In turned half round: at t = 0.5 with power 2 this gives 0.75 where In gives 0.25.
float Out(float t, int power) {
    return 1 - std::pow(1 - t, static_cast<float>(power));
}
float InOut(float t, int power) {
    return t < 0.5f ? In(2 * t, power) / 2 : 0.5f + Out(2 * t - 1, power) / 2;
}

}  // namespace

float Evaluate(Ease ease, float progress) {
    float t = std::clamp(progress, 0.0f, 1.0f);
    constexpr float halfPi = std::numbers::pi_v<float> / 2;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return In(t, 2);
        case Ease::OutQuad:
            return Out(t, 2);
        case Ease::InOutQuad:
            return InOut(t, 2);
        case Ease::InCubic:
            return In(t, 3);
        case Ease::OutCubic:
            return Out(t, 3);
        case Ease::InOutCubic:
            return InOut(t, 3);
        case Ease::InQuint:
            return In(t, 5);
        case Ease::OutQuint:
            return Out(t, 5);
        case Ease::InOutQuint:
            return InOut(t, 5);
        case Ease::InSine:
            return 1 - std::cos(t * halfPi);
        case Ease::OutSine:
            return std::sin(t * halfPi);
        case Ease::InOutSine:
            return (1 - std::cos(t * 2 * halfPi)) / 2;
        case Ease::OutBack: {
            // The customary overshoot of about 10%.
            constexpr float s = 1.70158f;
            // Running u from -1 to 0 makes the ends exact in principle: 1 - (s + 1) + s = 0, then
            // 1. Halfway the value is already about 1.09.
            float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
    }
    return t;
}

}  // namespace Engine
