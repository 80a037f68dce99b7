/*
 * Turns screen points into points on a UI rectangle's plane and tests them against the rectangle.
 * Each step builds on the one before: the world point comes first, WorldToLocal brings it into the
 * rectangle's space, and the containment test compares it with GetRect. A missing answer passes up
 * the chain as an empty optional or false.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine::RectTransformUtility {

namespace {
// The root canvas decides, so a rectangle outside every canvas counts as not overlay and needs a
// camera.
bool IsUnderOverlay(const RectTransform& rect) {
    Canvas* canvas = Canvas::RootCanvasOf(rect.GetGameObject());
    return canvas && canvas->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
}
}  // namespace

std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                          Vector2 screenPoint,
                                                          const Camera* camera) {
    float planeZ = rect.GetGameObject().GetTransform().Position().Z;
    if (IsUnderOverlay(rect)) {
        // The screen point already is the world point here, so the camera is ignored and only the
        // depth comes from the rectangle.
        return Vector3{screenPoint.X, screenPoint.Y, planeZ};
    }
    if (!camera) {
        return std::nullopt;
    }
    // The camera looks down +Z without rotation, so every screen ray meets the rectangle's
    // plane at the plane's distance in front of the camera.
    float distance = planeZ - camera->GetTransform().Position().Z;
    // A plane level with the camera has distance 0 and still goes through; only one behind it is
    // refused.
    if (distance < 0) {
        return std::nullopt;
    }
    return camera->ScreenToWorldPoint({screenPoint.X, screenPoint.Y, distance});
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector3& worldPoint) {
    std::optional<Vector3> point = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!point) {
        // The caller's worldPoint keeps its old value when there is no answer.
        return false;
    }
    worldPoint = *point;
    return true;
}

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                          Vector2 screenPoint,
                                                          const Camera* camera) {
    std::optional<Vector3> world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) {
        return std::nullopt;
    }
    return rect.WorldToLocal(*world);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                  const Camera* camera) {
    std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    // No answer counts as outside, so a rectangle that needs a camera contains nothing without
    // one.
    return local && rect.GetRect().Contains(*local);
}

}  // namespace Engine::RectTransformUtility
