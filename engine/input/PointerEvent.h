#pragma once

#include "engine/core/Math.h"

namespace Engine {

enum class PointerPhase { Down, Move, Up };

// One pointer change as a backend reports it. Pointer 0 is the first touch or the left mouse
// button; further touches have further ids. Positions are screen pixels, origin bottom-left.
struct PointerEvent {
    PointerPhase Phase = PointerPhase::Down;
    int PointerId = 0;
    Vector2 Position{};
};

}  // namespace Engine
