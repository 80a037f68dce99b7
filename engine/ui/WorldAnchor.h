#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Engine {

class GameObject;

// Keeps a UI rectangle's pivot over a point of the world: the target object's position plus
// an offset in world units. Under an overlay canvas the point goes through the camera to the
// screen (the canvas's world space), so the rectangle stays over its target whatever the
// screen's size, the canvas's scale or the camera's view; under a world-space canvas it is the
// point itself. It follows every frame, so a moving target, camera or screen is followed too.
//
// Content fields: "target", "worldOffset", "camera" (the main camera when unset).
class WorldAnchor final : public Component {
    ENGINE_TYPE("Engine.WorldAnchor")
public:
    GameObject* Target() const { return _target.Get(); }
    // Out of line: a reference is made from a complete GameObject.
    void SetTarget(GameObject* target);
    Vector3 WorldOffset() const { return _worldOffset; }
    void SetWorldOffset(Vector3 offset) { _worldOffset = offset; }
    void SetCamera(Camera* camera) { _camera = camera; }

    // Moves the rectangle over its point now; without a target, or a camera where one is
    // needed, it stays where it is.
    void Follow();

    void Reflect(Reflector& reflector) override;

protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void WarnOnce(const char* what);

    Ref<GameObject> _target;
    Vector3 _worldOffset{0, 0, 0};
    Ref<Camera> _camera;
    bool _warned = false;
};

}  // namespace Engine
