#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace Engine {

// One command of a drawn frame, as far as telling what the next frame changes goes: a number
// for its drawing (the same drawing, the same number; what it draws with included) and the
// rectangle its pixels fall in.
struct DrawnCommand {
    uint64_t Drawing = 0;
    DrawRect Bounds;
};

// Where two frames drawn one after the other differ, from what each drew: the bounds of every
// command drawn in only one of them. Outside those, every pixel is covered by the same drawings
// in the same order, so it is the same. The commands both frames drew must keep their order,
// or a picture could now lie under what it covered: then the whole frame has changed.
class FrameDamage {
public:
    // Past this many rectangles they merge into the one that holds them all.
    static constexpr size_t MostRects = 12;

    struct Result {
        bool Whole = false;
        // None overlapping; empty with Whole false when nothing changed.
        std::vector<DrawRect> Rects;
    };

    static Result Between(const std::vector<DrawnCommand>& before,
                          const std::vector<DrawnCommand>& after);

    // Rectangles that overlap or touch become their union until none do; past MostRects, one.
    static std::vector<DrawRect> Merged(std::vector<DrawRect> rects);
};

}  // namespace Engine
