#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace Engine {

class Collider2D;

// The 2D colliders of the loaded scenes and the queries over them. A collider takes part while
// it is enabled on an object active in the hierarchy.
//
// Where several colliders answer a query equally (a point inside more than one, or rays that
// meet them at the same distance), the top-most one comes first, the one drawn over the others:
//   1. nearer the camera: the smaller world z (cameras look along +z);
//   2. then the higher sorting order of a SpriteRenderer on the collider's object (none
//      counts as 0);
//   3. then the later in hierarchy order (loaded scenes in load order, then the persistent
//      scene; each depth first, a parent before its children, siblings in order), which is
//      the order things are drawn in;
//   4. then, on one object, the later component.
// The order is total, so every query answers the same way whatever order colliders enabled in.
class Physics2D {
public:
    Physics2D() = default;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // The top-most collider containing the point (edges count as inside); none when there is
    // none.
    Collider2D* OverlapPoint(Vector2 point) const;
    // Every collider containing the point, top-most first.
    std::vector<Collider2D*> OverlapPointAll(Vector2 point) const;
    // The first collider along the ray within distance, the top-most of those met at the same
    // distance. A ray that starts inside a collider meets it at once. A ray of no length (zero
    // distance or no direction) is the point test at its origin.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                         float distance = std::numeric_limits<float>::infinity()) const;

    // True when a is drawn over b by the rule above.
    static bool IsAbove(const Collider2D& a, const Collider2D& b);

    size_t ColliderCount() const { return _colliders.size(); }

private:
    friend class Collider2D;
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);

    // Unordered; queries order what they find. Colliders leave in OnDisable, which the world
    // calls before it frees one, so no pointer here outlives its collider within a frame.
    std::vector<Collider2D*> _colliders;
};

}  // namespace Engine
