#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace Engine {

// Where a ray first meets a collider: the distance along its unit direction and the outward
// normal there. A ray that starts inside meets it at distance 0, facing back along the ray.
struct RayContact {
    float Distance = 0;
    Vector2 Normal;
};

// A 2D shape on its object, in world space through the object's position and lossy scale (there
// is no rotation). Enabled colliders on active objects are known to Physics2D, which answers the
// point and ray queries. Content field: "offset", the shape's centre from the object in local
// units.
class Collider2D : public Component {
public:
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset) { _offset = offset; }

    // The shape's centre in world space.
    Vector2 WorldCenter() const;
    // Edges count as inside.
    virtual bool OverlapPoint(Vector2 point) const = 0;
    // None when the ray misses within maxDistance; direction must be of unit length.
    virtual std::optional<RayContact> Cast(Vector2 origin, Vector2 direction,
                                           float maxDistance) const = 0;

    void Reflect(Reflector& reflector) override;

protected:
    void OnEnable() final;
    void OnDisable() final;
    Vector2 WorldScale() const;

private:
    friend class Physics2D;

    Vector2 _offset;
    size_t _registryIndex = 0;  // this collider's place among Physics2D's, while enabled
};

}  // namespace Engine
