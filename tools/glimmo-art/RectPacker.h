#pragma once

#include <optional>
#include <vector>

namespace GlimmoArt {

struct PackSize {
    int Width = 0, Height = 0;
};

struct PackPlace {
    int X = 0, Y = 0;  // top-left, y down
};

struct Packing {
    int Width = 0, Height = 0;
    std::vector<PackPlace> Places;  // in the order the sizes were given
};

// Places the rectangles in the smallest image it finds (by area, then by its longer side) whose
// sides stay within maxSide, gutter pixels apart; none when they do not fit.
std::optional<Packing> PackRectangles(const std::vector<PackSize>& sizes, int gutter, int maxSide);

}  // namespace GlimmoArt
