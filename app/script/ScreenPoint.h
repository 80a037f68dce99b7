#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Math.h"

namespace Engine {
class World;
}

namespace GlimmoApp {

// Where a finger touches an object found by its path in the loaded scenes, in screen pixels:
// a UI object at the centre of its rectangle on screen, a world object at its position (the
// centre of its box collider when it has one) seen through the main camera. A string says why
// there is no such point.
std::variant<Engine::Vector2, std::string> ScreenPointOf(const Engine::World& world,
                                                         std::string_view path);

}  // namespace GlimmoApp
