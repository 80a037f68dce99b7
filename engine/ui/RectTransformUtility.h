#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace Engine {

class Camera;
class RectTransform;

// Screen points against UI rectangles. Under an overlay canvas world space is screen space and
// the camera is not needed; under a world-space canvas (or outside every canvas) the point goes
// through the camera and there is no answer without one.
namespace RectTransformUtility {

// The world point where the screen point meets the plane of the rectangle; none without a
// camera where one is needed, or when the plane lies behind the camera.
std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                          Vector2 screenPoint,
                                                          const Camera* camera);

// The same, as the common form with an out parameter; false when there is no answer.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector3& worldPoint);

// The screen point in the rectangle's own space (as RectTransform::GetRect).
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                          Vector2 screenPoint,
                                                          const Camera* camera);

// Whether the screen point falls inside the rectangle, edges included.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                  const Camera* camera);

}  // namespace RectTransformUtility
}  // namespace Engine
