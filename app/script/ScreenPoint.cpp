/*
 * Turns an object's path into a point on the screen, or into a sentence saying why there is none.
 * A missing or inactive object is turned away first; a RectTransform then decides between the UI
 * route and the world route. Both end in the same camera projection, except under an overlay
 * canvas.
 */
#include "app/script/ScreenPoint.h"

#include "engine/camera/Camera.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace GlimmoApp {

namespace {

Engine::Vector2 Flat(Engine::Vector3 point) {
    return {point.X, point.Y};
}

std::variant<Engine::Vector2, std::string> ThroughCamera(const Engine::Camera* camera,
                                                         Engine::Vector3 world,
                                                         std::string_view path) {
    // Both routes hand over their camera unchecked, so a null one becomes a reason here.
    if (!camera) {
        return "no camera sees " + std::string(path);
    }
    return Flat(camera->WorldToScreenPoint(world));
}

std::variant<Engine::Vector2, std::string> UiPoint(Engine::GameObject& object,
                                                   const Engine::RectTransform& rect,
                                                   std::string_view path) {
    const auto corners = rect.GetWorldCorners();
    // The midpoint of two opposite corners is the centre even when the rectangle is rotated: (100,
    // 50) and (300, 150) give (200, 100).
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    Engine::Canvas* canvas = Engine::Canvas::RootCanvasOf(object);
    // Under an overlay canvas world space is screen space.
    if (canvas && canvas->RenderMode() == Engine::CanvasRenderMode::ScreenSpaceOverlay) {
        return Flat(centre);
    }
    // A rectangle outside any canvas is seen through the main camera, like a world object.
    return ThroughCamera(canvas ? canvas->EventCamera() : Engine::Camera::Main(), centre, path);
}

Engine::Vector3 WorldPoint(Engine::GameObject& object) {
    Engine::Vector3 position = object.GetTransform().Position();
    if (auto* box = object.GetComponent<Engine::BoxCollider2D>()) {
        // The box may sit away from the object's own position. It has no depth, so Z comes from
        // the transform for the projection to use.
        const Engine::Vector2 centre = (box->WorldMin() + box->WorldMax()) * 0.5f;
        return {centre.X, centre.Y, position.Z};
    }
    return position;
}

}  // namespace

std::variant<Engine::Vector2, std::string> ScreenPointOf(const Engine::World& world,
                                                         std::string_view path) {
    Engine::GameObject* object = world.FindObject(path);
    if (!object) {
        return "no object at " + std::string(path);
    }
    if (!object->ActiveInHierarchy()) {
        return std::string(path) + " is not active";
    }
    if (auto* rect = object->GetComponent<Engine::RectTransform>()) {
        return UiPoint(*object, *rect, path);
    }
    return ThroughCamera(Engine::Camera::Main(), WorldPoint(*object), path);
}

}  // namespace GlimmoApp
