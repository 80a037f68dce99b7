#pragma once

namespace Engine {

// How far a picture's corners reach in from each edge of its rectangle, in the picture's pixels
// (the order sprites give it: left, bottom, right, top). All zero: the picture has no border and
// stretches as a whole.
struct SpriteBorder {
    float Left = 0, Bottom = 0, Right = 0, Top = 0;

    bool Empty() const { return Left <= 0 && Bottom <= 0 && Right <= 0 && Top <= 0; }
    friend constexpr bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

}  // namespace Engine
