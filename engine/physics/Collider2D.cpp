/*
 * Places a collider in world space from its object's transform, and registers it with the current
 * Runtime's Physics2D for as long as it is enabled.
 */
#include "engine/physics/Collider2D.h"

#include "engine/object/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

Vector2 Collider2D::WorldScale() const {
    Vector3 scale = GetTransform().LossyScale();
    return {scale.X, scale.Y};
}

Vector2 Collider2D::WorldCenter() const {
    Vector3 position = GetTransform().Position();
    // The offset scales with the object: offset (1, 0) under scale (2, 1) moves the centre by 2.
    return Vector2{position.X, position.Y} + Scale(_offset, WorldScale());
}

void Collider2D::Reflect(Reflector& reflector) {
    reflector.Field("offset", _offset);
}

void Collider2D::OnEnable() {
    Runtime::Current().GetPhysics2D().Add(*this);
}

void Collider2D::OnDisable() {
    Runtime::Current().GetPhysics2D().Remove(*this);
}

}  // namespace Engine
