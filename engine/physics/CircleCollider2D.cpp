/*
 * Answers point and ray queries for a circle, working in double from the float inputs. Cast first
 * settles origins inside through OverlapPoint, so its quadratic only has to deal with origins
 * outside.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflector.h"

namespace Engine {

float CircleCollider2D::WorldRadius() const {
    Vector2 scale = WorldScale();
    // The absolute values keep a mirrored object's radius positive: scale (-3, 2) with radius 0.5
    // gives 1.5.
    return _radius * std::max(std::abs(scale.X), std::abs(scale.Y));
}

bool CircleCollider2D::OverlapPoint(Vector2 point) const {
    Vector2 away = point - WorldCenter();
    double radius = WorldRadius();
    double distanceSquared =
        static_cast<double>(away.X) * away.X + static_cast<double>(away.Y) * away.Y;
    // Squaring would hide a negative radius, so the sign is tested separately.
    return radius >= 0 && distanceSquared <= radius * radius;
}

std::optional<RayContact> CircleCollider2D::Cast(Vector2 origin, Vector2 direction,
                                                 float maxDistance) const {
    if (OverlapPoint(origin)) {
        return RayContact{0, -direction};
    }
    Vector2 center = WorldCenter();
    double radius = WorldRadius();
    double mx = static_cast<double>(origin.X) - center.X;
    double my = static_cast<double>(origin.Y) - center.Y;
    double along = mx * direction.X + my * direction.Y;
    double outside = mx * mx + my * my - radius * radius;
    if (along > 0) {
        return std::nullopt;  // outside and heading away
    }
    // With a unit direction the quadratic's leading factor is 1. From (0, 0) along (1, 0), a
    // circle at (5, 0) of radius 2 gives along -5, outside 21 and discriminant 4, so distance 5 -
    // 2 = 3, the nearer crossing.
    double discriminant = along * along - outside;
    if (discriminant < 0) {
        return std::nullopt;
    }
    double distance = -along - std::sqrt(discriminant);
    if (distance > maxDistance) {
        return std::nullopt;
    }
    double px = origin.X + direction.X * distance - center.X;
    double py = origin.Y + direction.Y * distance - center.Y;
    // A radius of zero has no surface direction and would divide by zero, so the normal faces back
    // along the ray.
    Vector2 normal = radius > 0
                         ? Vector2{static_cast<float>(px / radius), static_cast<float>(py / radius)}
                         : -direction;
    return RayContact{static_cast<float>(distance), normal};
}

void CircleCollider2D::Reflect(Reflector& reflector) {
    Collider2D::Reflect(reflector);
    reflector.Field("radius", _radius);
}

}  // namespace Engine
