#pragma once

#include "engine/core/Math.h"

namespace Engine {

// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    constexpr Vector2 Min() const { return {X, Y}; }
    constexpr Vector2 Max() const { return {X + Width, Y + Height}; }
    constexpr Vector2 Size() const { return {Width, Height}; }
    constexpr Vector2 Center() const { return {X + Width / 2, Y + Height / 2}; }
    // Edges included, so a point on the border of two touching rectangles is in both.
    constexpr bool Contains(Vector2 point) const {
        return point.X >= X && point.X <= X + Width && point.Y >= Y && point.Y <= Y + Height;
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Engine
