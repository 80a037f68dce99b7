#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider2D.h"

namespace Engine {

// What a ray met first; reads as false when it met nothing (or the collider is gone since).
struct RaycastHit2D {
    Ref<Collider2D> Collider;
    // Where the ray met the collider, in world space.
    Vector2 Point;
    // Along the ray from its origin; 0 when it started inside.
    float Distance = 0;
    // The collider's outward normal at Point; against the ray when it started inside, and zero
    // for a ray of no length.
    Vector2 Normal;

    explicit operator bool() const { return static_cast<bool>(Collider); }
    GameObject* GetGameObject() const {
        Collider2D* collider = Collider.Get();
        return collider ? &collider->GetGameObject() : nullptr;
    }
    Transform* GetTransform() const {
        GameObject* object = GetGameObject();
        return object ? &object->GetTransform() : nullptr;
    }
    // False when nothing was hit.
    bool CompareTag(std::string_view tag) const {
        GameObject* object = GetGameObject();
        return object && object->CompareTag(tag);
    }
};

}  // namespace Engine
