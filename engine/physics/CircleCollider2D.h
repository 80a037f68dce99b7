#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

// A circle. Content fields: "radius" (local units, default 0.5) and "offset". Under an uneven
// scale it stays a circle, scaled by the larger of the two axes.
class CircleCollider2D final : public Collider2D {
    ENGINE_TYPE("Engine.CircleCollider2D")
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    float WorldRadius() const;

    bool OverlapPoint(Vector2 point) const override;
    std::optional<RayContact> Cast(Vector2 origin, Vector2 direction,
                                   float maxDistance) const override;

    void Reflect(Reflector& reflector) override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
