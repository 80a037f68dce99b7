#pragma once

#include <vector>

namespace Engine {

class Canvas;
class Graphic;
class World;

// One graphic as the UI draws it: its root canvas and what the canvas groups above it say.
struct UiDrawItem {
    Graphic* Target = nullptr;
    Canvas* RootCanvas = nullptr;
    float GroupAlpha = 1;
    bool BlocksRaycasts = true;
    bool Interactable = true;
};

// Every active, enabled graphic on an active root canvas, in the order the UI draws them:
// world-space canvases, then overlays, each by sort order (ties keep scene order); inside a
// canvas parents before children, earlier siblings before later. The last drawn is on top,
// so pointer ray casts walk the list backwards.
std::vector<UiDrawItem> CollectUiDrawOrder(const World& world);

}  // namespace Engine
