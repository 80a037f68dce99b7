/*
 * Places UI rectangles by their centre and size, measured from the parent's bottom-left corner.
 */
#include "tests/game/support/UiObjects.h"

#include "engine/runtime/Engine.h"

namespace GameTests {

Engine::RectTransform& AddRect(Engine::GameObject& object, Engine::Vector2 centre,
                               Engine::Vector2 size) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    // Both anchors lie on one point, so the size delta is the full size: {100, 40} at centre {200,
    // 50} spans x from 150 to 250.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return rect;
}

Engine::GameObject& UiObject(Engine::GameObject& parent, const std::string& name,
                             Engine::Vector2 centre, Engine::Vector2 size) {
    Engine::GameObject& object = Engine::CreateGameObject(name, &parent);
    AddRect(object, centre, size);
    return object;
}

}  // namespace GameTests
