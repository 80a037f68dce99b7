#pragma once

#include "engine/render/DrawList.h"

namespace Engine {

class Camera;
class Device;
class SpriteRenderer;
class World;

// What the world shows on the device's screen this frame, in the device's pixels:
// - cleared to the main camera's background (black without a main camera);
// - every enabled sprite renderer with a sprite, on an active object, seen through the main
//   camera, lower sorting orders first, ties in scene order (parents before children, earlier
//   siblings first, scenes in the order they were loaded); tinted by its colour, mirrored by a
//   negative scale;
// - then the UI in the order it draws (CollectUiDrawOrder): images (their sprite, or a plain
//   rectangle of their colour without one; preserveAspect fits the sprite inside the rectangle,
//   centred; a sprite with a border is nine-sliced over the whole rectangle, its border's pixels
//   sized as the sprite's pixels per unit compare with the canvas's reference pixels per unit)
//   and texts (their font size scaled with the canvas), each in its draw colour.
// Commands wholly outside the screen are left out, and so are those under a plain rectangle of
// an opaque colour over the whole screen (a loading panel over the scenes it hides).
DrawList BuildSceneDrawList(const World& world, const Device& device);

// One sprite renderer's command, as the list above draws it through `camera` (whatever its
// object's activity or its renderer's colour); false, and nothing added, when it falls wholly
// outside the list's screen.
bool AddSpriteDrawing(DrawList& list, const SpriteRenderer& renderer, const Camera& camera);

}  // namespace Engine
