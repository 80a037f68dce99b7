#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace Engine {

// Where the device's screen sits in a window of another shape: scaled to fit, centred, the rest
// left as bars. No SDL here, so the arithmetic is tested alone.
struct Letterbox {
    int DeviceWidth = 0;
    int DeviceHeight = 0;
    // The window's size in the units its events use, and the drawable size in pixels (larger on
    // a high-density screen).
    int WindowWidth = 0;
    int WindowHeight = 0;
    int DrawableWidth = 0;
    int DrawableHeight = 0;

    // The picture's rectangle in drawable pixels (top-left origin).
    DrawRect Picture() const;
    // A point in window units (top-left origin, y down) as a screen point of the device: its
    // pixels, origin bottom-left, y up. Points on the bars map outside 0..size.
    Vector2 WindowToDevice(float x, float y) const;
    // A point given as fractions of the window (touch events), likewise.
    Vector2 NormalizedToDevice(float x, float y) const;
};

}  // namespace Engine
