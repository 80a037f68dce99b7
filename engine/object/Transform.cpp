/*
 * Works out world position and scale from the local values by climbing the parents. Nothing is
 * cached, so a change to a parent shows in the next read. With no rotation, each axis is handled
 * on its own.
 */
#include "engine/object/Transform.h"

#include "engine/object/GameObject.h"

namespace Engine {

Transform* Transform::Parent() const {
    GameObject* parent = _owner->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

// A local X of 2 under a parent at X 10 with scale 3 gives 10 + 2 * 3 = 16.
Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    if (!parent) {
        return LocalPosition;
    }
    Vector3 scale = parent->LossyScale();
    Vector3 origin = parent->Position();
    return {origin.X + LocalPosition.X * scale.X, origin.Y + LocalPosition.Y * scale.Y,
            origin.Z + LocalPosition.Z * scale.Z};
}

// The inverse of Position(): world X 16 under that parent stores (16 - 10) / 3 = 2. On an axis
// with parent scale 0 every local value lands on the parent's origin, so 0 is stored instead of
// dividing.
void Transform::SetPosition(Vector3 world) {
    const Transform* parent = Parent();
    if (!parent) {
        LocalPosition = world;
        return;
    }
    Vector3 scale = parent->LossyScale();
    Vector3 origin = parent->Position();
    auto local = [](float w, float o, float s) { return s != 0 ? (w - o) / s : 0.0f; };
    LocalPosition = {local(world.X, origin.X, scale.X), local(world.Y, origin.Y, scale.Y),
                     local(world.Z, origin.Z, scale.Z)};
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    if (!parent) {
        return LocalScale;
    }
    Vector3 scale = parent->LossyScale();
    return {scale.X * LocalScale.X, scale.Y * LocalScale.Y, scale.Z * LocalScale.Z};
}

}  // namespace Engine
