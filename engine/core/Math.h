/*
 * Small float vectors and a colour whose arithmetic works component by component and can run at
 * compile time. A Vector2 converts to Vector3 by itself, so adding one of each gives a Vector3;
 * there is no conversion back, so dropping Z has to be written out. Nothing here clamps or
 * normalizes.
 */
#pragma once

namespace Engine {

// Declared ahead because Vector2's conversion operator names it as a return type before the struct
// is defined.
struct Vector3;

struct Vector2 {
    float X = 0, Y = 0;

    // Implicit: a 2D position is a 3D one on the Z = 0 plane.
    constexpr operator Vector3() const;  // NOLINT(google-explicit-constructor)

    // Exact comparison of floats with no tolerance: -0 equals 0, and a NaN component makes a
    // vector unequal even to itself.
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.X, -a.Y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.X * s, a.Y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return a * s; }

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};

struct Vector3 {
    float X = 0, Y = 0, Z = 0;

    static constexpr Vector3 From(Vector2 v) { return {v.X, v.Y, 0}; }

    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
        return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
    }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
        return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
    }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.X, -a.Y, -a.Z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.X * s, a.Y * s, a.Z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

// Defined down here because the body needs the complete Vector3; {3, 4} becomes {3, 4, 0}.
constexpr Vector2::operator Vector3() const {
    return Vector3::From(*this);
}

// Defaults to opaque white, where the vectors default to zero. The operators treat alpha like the
// other channels and may leave 0..1: White() - Black() is {1, 1, 1, 0}, and White() + White() is 2
// throughout.
struct Color {
    float R = 1, G = 1, B = 1, A = 1;

    friend constexpr bool operator==(const Color&, const Color&) = default;
    friend constexpr Color operator+(Color a, Color b) {
        return {a.R + b.R, a.G + b.G, a.B + b.B, a.A + b.A};
    }
    friend constexpr Color operator-(Color a, Color b) {
        return {a.R - b.R, a.G - b.G, a.B - b.B, a.A - b.A};
    }
    friend constexpr Color operator*(Color a, float s) {
        return {a.R * s, a.G * s, a.B * s, a.A * s};
    }
    friend constexpr Color operator*(float s, Color a) { return a * s; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Component-wise products.
constexpr Vector2 Scale(Vector2 a, Vector2 b) {
    return {a.X * b.X, a.Y * b.Y};
}
constexpr Vector3 Scale(Vector3 a, Vector3 b) {
    return {a.X * b.X, a.Y * b.Y, a.Z * b.Z};
}
// Alpha multiplies too, so two half-transparent colours give an alpha of 0.25; White() leaves the
// other colour unchanged.
constexpr Color Scale(Color a, Color b) {
    return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A};
}

}  // namespace Engine
