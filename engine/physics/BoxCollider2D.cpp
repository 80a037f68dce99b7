/*
 * Answers point and ray queries for an axis-aligned box. WorldCorners turns the size and the
 * object's scale into sorted world corners, and the other queries work from those. Nothing is
 * cached, so a moved or rescaled object is right at the next call.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/reflect/Reflector.h"

namespace Engine {

void BoxCollider2D::WorldCorners(Vector2& lower, Vector2& upper) const {
    Vector2 center = WorldCenter();
    // A scale of (-1, 1) on size (2, 2) gives half (-1, 1), so a is the right-hand corner; the min
    // and max below put the corners back in order.
    Vector2 half = Scale(_size, WorldScale()) * 0.5f;
    Vector2 a = center - half;
    Vector2 b = center + half;
    lower = {std::min(a.X, b.X), std::min(a.Y, b.Y)};
    upper = {std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

Vector2 BoxCollider2D::WorldMin() const {
    Vector2 lower, upper;
    WorldCorners(lower, upper);
    return lower;
}

Vector2 BoxCollider2D::WorldMax() const {
    Vector2 lower, upper;
    WorldCorners(lower, upper);
    return upper;
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
    Vector2 lower, upper;
    WorldCorners(lower, upper);
    return point.X >= lower.X && point.X <= upper.X && point.Y >= lower.Y && point.Y <= upper.Y;
}

std::optional<RayContact> BoxCollider2D::Cast(Vector2 origin, Vector2 direction,
                                              float maxDistance) const {
    Vector2 lower, upper;
    WorldCorners(lower, upper);
    if (OverlapPoint(origin)) {
        return RayContact{0, -direction};
    }
    // Slabs: the ray is inside the box where it is inside both axes' bands at once.
    double enter = 0;
    // Starting leave at maxDistance makes the range limit one more band: a box entered at 2 with a
    // limit of 1 ends with enter > leave and misses.
    double leave = maxDistance;
    Vector2 normal;
    const float origins[2] = {origin.X, origin.Y};
    const float directions[2] = {direction.X, direction.Y};
    const float lows[2] = {lower.X, lower.Y};
    const float highs[2] = {upper.X, upper.Y};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this axis never crosses its edges, and dividing by zero could give NaN
        // for an origin exactly on one.
        if (directions[axis] == 0) {
            if (origins[axis] < lows[axis] || origins[axis] > highs[axis]) {
                return std::nullopt;
            }
            continue;
        }
        double near = (static_cast<double>(lows[axis]) - origins[axis]) / directions[axis];
        double far = (static_cast<double>(highs[axis]) - origins[axis]) / directions[axis];
        if (near > far) {
            std::swap(near, far);
        }
        // The last band entered is the face that is hit. From (0, 0) along (1, 0), a box from (2,
        // -1) to (4, 1) gives near 2 and far 4 on x, so distance 2 and normal (-1, 0). On a tie at
        // a corner the x face stays.
        if (near > enter) {
            enter = near;
            float outward = directions[axis] > 0 ? -1.0f : 1.0f;
            normal = axis == 0 ? Vector2{outward, 0} : Vector2{0, outward};
        }
        leave = std::min(leave, far);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    return RayContact{static_cast<float>(enter), normal};
}

void BoxCollider2D::Reflect(Reflector& reflector) {
    Collider2D::Reflect(reflector);
    reflector.Field("size", _size);
}

}  // namespace Engine
