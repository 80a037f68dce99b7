/*
 * Fits the device's picture into the drawable area and maps points back onto the device. Window
 * points become fractions first, so both mappings share one path whatever the pixel density.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

namespace Engine {

DrawRect Letterbox::Picture() const {
    if (DeviceWidth <= 0 || DeviceHeight <= 0 || DrawableWidth <= 0 || DrawableHeight <= 0) {
        return {};
    }
    // The smaller ratio fits both sides: 100×200 in 400×400 scales by 2, giving 200×400 at X 100.
    const float scale = std::min(static_cast<float>(DrawableWidth) / DeviceWidth,
                                 static_cast<float>(DrawableHeight) / DeviceHeight);
    const float width = DeviceWidth * scale;
    const float height = DeviceHeight * scale;
    return {(DrawableWidth - width) / 2, (DrawableHeight - height) / 2, width, height};
}

Vector2 Letterbox::WindowToDevice(float x, float y) const {
    if (WindowWidth <= 0 || WindowHeight <= 0) {
        return {};
    }
    return NormalizedToDevice(x / WindowWidth, y / WindowHeight);
}

Vector2 Letterbox::NormalizedToDevice(float x, float y) const {
    const DrawRect picture = Picture();
    if (picture.Width <= 0 || picture.Height <= 0) {
        return {};
    }
    const float across = (x * DrawableWidth - picture.X) / picture.Width;
    const float down = (y * DrawableHeight - picture.Y) / picture.Height;
    // down grows from the top, so the picture's top edge gives DeviceHeight.
    return {across * DeviceWidth, (1 - down) * DeviceHeight};
}

}  // namespace Engine
