#pragma once

#include <span>

#include "engine/reflect/EnumInfo.h"

namespace Engine {

// Where content sits in a box: a text's lines, a layout group's children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumInfo<TextAnchor> {
    static std::span<const EnumEntry> Entries();
};

// 0, 0.5 or 1 across (left to right) and down (top to bottom).
constexpr float HorizontalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
constexpr float VerticalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

}  // namespace Engine
