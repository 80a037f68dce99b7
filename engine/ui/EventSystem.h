#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class GameObject;
class Runtime;
struct UiDrawItem;

// Routes pointer input to the UI. Input hands it each frame's pointer events in order; a press
// goes to the top-most graphic under the pointer that catches pointer events, and from there
// up to the first object with a handler for the event (see EventHandlers.h). Each pointer id
// is tracked on its own.
//
// Press: the down handler gets the press; the object keeps it until release (up), and gets the
// click when the pointer is released over the same click handler and no drag began. Drag: once
// the held pointer has moved more than the drag threshold from where it went down, the drag
// handler found from the pressed graphic gets begin-drag, then drag on every move (the one that
// crossed the threshold too), then end-drag on release.
//
// Handlers may destroy or deactivate objects as they run: every object is held by Ref and an
// event goes only to components still active and enabled when their turn comes.
class EventSystem {
public:
    static constexpr float DefaultDragThreshold = 10;

    explicit EventSystem(Runtime& runtime);

    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    void HandlePointerEvent(const PointerEvent& event);

    // The object of the top-most graphic under the screen point that catches pointer events;
    // none when there is none.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Every such object, top-most first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    bool IsPointerOverUi(Vector2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
    // A pointer's current state; none when it is not held.
    const PointerEventData* PressedPointer(int pointerId) const;

private:
    struct Hit {
        GameObject* Object = nullptr;
        Camera* EventCamera = nullptr;
    };

    Hit RaycastTop(Vector2 screenPoint) const;
    static bool Catches(const UiDrawItem& item, Vector2 screenPoint);
    void Press(PointerEventData& pointer, Vector2 position);
    // Where the pointer is now, what lies under it, and how far it moved.
    void MoveTo(PointerEventData& pointer, Vector2 position) const;
    void Move(PointerEventData& pointer, Vector2 position);
    void Release(PointerEventData& pointer, Vector2 position);

    Runtime& _runtime;
    float _dragThreshold = DefaultDragThreshold;
    std::map<int, PointerEventData> _pointers;
};

}  // namespace Engine
