#pragma once

#include <span>

#include "engine/reflect/EnumInfo.h"

namespace Engine {

// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    // Overshoots past 1 before settling.
    OutBack,
};

template <>
struct EnumInfo<Ease> {
    static std::span<const EnumEntry> Entries();
};

// `progress` is clamped to 0..1 first.
float Evaluate(Ease ease, float progress);

}  // namespace Engine
