/*
 * Converts between screen points and world points for a camera that looks straight ahead. Both
 * conversions take the view's half height from ViewHalfHeight and scale it by the screen's
 * proportions, so they undo each other. The screen is read from the current runtime's device at
 * each call.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include "engine/device/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

Vector2 Camera::ScreenSize() const {
    const Device& device = Runtime::Current().GetDevice();
    return {static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
}

float Camera::Aspect() const {
    Vector2 screen = ScreenSize();
    return screen.X / screen.Y;
}

float Camera::ViewHalfHeight() const {
    Vector2 screen = ScreenSize();
    // Written as !(x > 0) so that a NaN is turned away along with zero and negative values.
    if (!(_minimumWidth > 0) || !(screen.X > 0) || !(screen.Y > 0)) {
        return _orthographicSize;
    }
    // With size 5 and minimum width 8 on a 1000 by 2000 screen, 8 / 2 * 2000 / 1000 gives 8, which
    // wins over 5.
    return std::max(_orthographicSize, _minimumWidth / 2 * screen.Y / screen.X);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 size = ScreenSize();
    Vector3 eye = GetTransform().Position();
    float halfHeight = ViewHalfHeight();
    float halfWidth = halfHeight * size.X / size.Y;
    // Maps 0 to -1 and the full width to 1, so the screen's middle lands on the camera's position.
    return {eye.X + (screen.X / size.X * 2 - 1) * halfWidth,
            eye.Y + (screen.Y / size.Y * 2 - 1) * halfHeight, eye.Z + screen.Z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 size = ScreenSize();
    Vector3 eye = GetTransform().Position();
    float halfHeight = ViewHalfHeight();
    float halfWidth = halfHeight * size.X / size.Y;
    // A view of no height would divide by zero below, so every point is put at the screen's
    // centre.
    if (halfHeight == 0) {
        return {size.X / 2, size.Y / 2, world.Z - eye.Z};
    }
    return {((world.X - eye.X) / halfWidth + 1) / 2 * size.X,
            ((world.Y - eye.Y) / halfHeight + 1) / 2 * size.Y, world.Z - eye.Z};
}

Camera* Camera::Main() {
    for (Camera* camera : Runtime::Current().GetWorld().FindObjectsOfType<Camera>()) {
        if (camera->Enabled() && camera->GetGameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::Reflect(Reflector& reflector) {
    reflector.Field("orthographicSize", _orthographicSize);
    reflector.Field("minimumWidth", _minimumWidth);
    reflector.Field("backgroundColor", _backgroundColor);
}

}  // namespace Engine
