#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

// An axis-aligned rectangle. Content fields: "size" (local units, default 1 × 1) and "offset".
class BoxCollider2D final : public Collider2D {
    ENGINE_TYPE("Engine.BoxCollider2D")
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }

    // The world-space corners, lower-left and upper-right.
    Vector2 WorldMin() const;
    Vector2 WorldMax() const;

    bool OverlapPoint(Vector2 point) const override;
    std::optional<RayContact> Cast(Vector2 origin, Vector2 direction,
                                   float maxDistance) const override;

    void Reflect(Reflector& reflector) override;

private:
    // Both corners at once: a negative scale mirrors the box, which must stay a box.
    void WorldCorners(Vector2& lower, Vector2& upper) const;

    Vector2 _size = {1, 1};
};

}  // namespace Engine
