#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace GameTests {

// A rectangle centred at `centre` from its parent's bottom-left corner.
Engine::RectTransform& AddRect(Engine::GameObject& object, Engine::Vector2 centre,
                               Engine::Vector2 size);
// A new child of `parent` with such a rectangle.
Engine::GameObject& UiObject(Engine::GameObject& parent, const std::string& name,
                             Engine::Vector2 centre, Engine::Vector2 size);

}  // namespace GameTests
