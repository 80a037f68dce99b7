#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Engine {

// What the event system knows of one pointer, passed to every handler it calls for it.
struct PointerEventData {
    int PointerId = 0;
    // Screen pixels, origin bottom-left.
    Vector2 Position{};
    Vector2 PressPosition{};
    // Movement since the pointer's previous event.
    Vector2 Delta{};
    // The object under the pointer at this event, whether or not it handles anything.
    Ref<GameObject> ObjectUnderPointer;
    // The object that took the press (its down handler, or else its click handler).
    Ref<GameObject> PressedObject;
    // The graphic's object that was under the pointer when it went down.
    Ref<GameObject> RawPressedObject;
    // The object that gets this press's drag events.
    Ref<GameObject> DragObject;
    // The camera through which the pressed graphic is seen; none on an overlay canvas.
    Ref<Camera> PressEventCamera;
    bool IsDragging = false;
    // Cleared once a drag begins: a drag is never a click.
    bool EligibleForClick = false;
};

}  // namespace Engine
