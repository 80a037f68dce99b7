#pragma once

#include <memory>
#include <vector>

#include "engine/scene/PicturePrefetcher.h"

namespace Engine {

class Asset;
class Camera;
class GameObject;

// What `roots` (a scene's objects, built and not yet in the world) will draw of `shown` (the
// sprites they show from their first frame), seen through the camera they bring (enabled,
// tagged "MainCamera"), or through `fallback` when they bring none: their active sprite
// renderers where they are; renderers turned off for now, those off the screen and every frame
// of their animators at their size; the rest of `shown` by the part of its file each sprite is.
PictureForecast ForecastScene(const std::vector<std::unique_ptr<GameObject>>& roots,
                              const std::vector<std::shared_ptr<Asset>>& shown,
                              const Camera* fallback);

// Sprites about to be shown in the world at their own size through `camera` (a costume on its
// way to the stage), each with its whole sheet: an animation draws the sheet's other cells.
// Without a camera, by their files alone.
PictureForecast ForecastSprites(const std::vector<std::shared_ptr<Asset>>& sprites,
                                const Camera* camera);

}  // namespace Engine
