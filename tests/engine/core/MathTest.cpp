#include "engine/core/Math.h"

namespace Engine {
namespace {

// Everything here is constexpr, so the checks run at compile time; they also keep the types
// aggregates (designated initialisers) as the rest of the engine builds them.
static_assert(Vector3{.X = 1, .Y = 2} == Vector3{1, 2, 0});
static_assert(Vector3(Vector2{1, 2}) == Vector3{1, 2, 0});
static_assert(Vector3::From(Vector2{3, 4}) == Vector3{3, 4, 0});
static_assert(Vector2{1, 2} + Vector2{3, 4} == Vector2{4, 6});
static_assert(Vector2{1, 2} - Vector2{3, 5} == Vector2{-2, -3});
static_assert(Vector3{1, 2, 3} * 2.0f == Vector3{2, 4, 6});
static_assert(2.0f * Vector3{1, 2, 3} == Vector3{2, 4, 6});
static_assert(Vector3{1, 1, 1} + Vector2{1, 2} == Vector3{2, 3, 1});
static_assert(Scale(Vector3{1, 2, 3}, Vector3{4, 5, 6}) == Vector3{4, 10, 18});
static_assert(Scale(Color{1, 0.5f, 0.5f, 1}, Color{0.5f, 0.5f, 1, 0}) ==
              Color{0.5f, 0.25f, 0.5f, 0});
static_assert(Color{} == Color::White());
static_assert(Color::White() * 0.0f == Color::Clear());
static_assert(Color::Black() - Color::Black() == Color::Clear());
static_assert(Vector3::One() - Vector3::One() == Vector3::Zero());
static_assert(Vector3{} == Vector3::Zero());

}  // namespace
}  // namespace Engine
