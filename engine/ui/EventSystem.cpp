/*
 * Turns raw pointer events into handler calls on UI objects. HandlePointerEvent keeps one
 * PointerEventData per held pointer id: a press creates it, moves update it and the release erases
 * it. Press chooses the press and drag targets once, by ray cast, and Move and Release keep using
 * them even after the pointer has left those objects. Ray casts walk the collected draw order
 * backwards, so the top-most graphic wins. Handlers are called through Execute, which checks each
 * receiver again just before its turn.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

namespace {
// One live component with the interface is enough. An object whose only handlers are disabled does
// not count, so the search goes on to its parents.
template <class Handler>
bool HasLiveHandler(const GameObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (component.IsActiveAndEnabled() && component.As<Handler>()) {
            return true;
        }
    }
    return false;
}

// The first object from `start` up through its parents with a live handler.
template <class Handler>
GameObject* FindHandlerObject(GameObject* start) {
    for (GameObject* object = start; object; object = object->Parent()) {
        if (object->ActiveInHierarchy() && HasLiveHandler<Handler>(*object)) {
            return object;
        }
    }
    return nullptr;
}

// A single object takes the whole drag, so having any one of the three drag interfaces qualifies
// it. The nearest such object wins, even if a parent handles more of the drag events.
GameObject* FindDragObject(GameObject* start) {
    for (GameObject* object = start; object; object = object->Parent()) {
        if (object->ActiveInHierarchy() &&
            (HasLiveHandler<IDragHandler>(*object) || HasLiveHandler<IBeginDragHandler>(*object) ||
             HasLiveHandler<IEndDragHandler>(*object))) {
            return object;
        }
    }
    return nullptr;
}

// Calls the handler on every component of the target that has it and is still live when its
// turn comes: an earlier handler may have destroyed or deactivated the rest.
template <class Handler, class Call>
void Execute(const Ref<GameObject>& target, const char* eventName, Logger& log, Call&& call) {
    GameObject* object = target.Get();
    if (!object || !object->ActiveInHierarchy()) {
        return;
    }
    // Receivers are gathered before any call, since a handler may add or remove components and
    // upset a walk over the object's own list. Disabled ones are gathered too, because an earlier
    // handler may enable them before their turn.
    std::vector<Ref<Component>> receivers;
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->GetComponentAt(i);
        if (component.As<Handler>()) {
            receivers.emplace_back(&component);
        }
    }
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        if (!component || !component->IsActiveAndEnabled()) {
            continue;
        }
        // An exception is caught per receiver, so one failing handler does not keep the event from
        // the others.
        try {
            call(*component->As<Handler>());
        } catch (const std::exception& error) {
            log.Error(std::string(eventName) + " of " + component->ToString() +
                      " failed: " + error.what());
        }
    }
}

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}
}  // namespace

EventSystem::EventSystem(Runtime& runtime) : _runtime(runtime) {}

// The result points into the map, so it must not be kept past the pointer's release, which erases
// the entry.
const PointerEventData* EventSystem::PressedPointer(int pointerId) const {
    auto found = _pointers.find(pointerId);
    return found != _pointers.end() ? &found->second : nullptr;
}

// The graphic's own flag and the groups' flag must both allow the hit before the rectangle is
// tested. Interactable plays no part: a graphic in a non-interactable group still catches the
// pointer and covers what lies below it.
bool EventSystem::Catches(const UiDrawItem& item, Vector2 screenPoint) {
    if (!item.Target->RaycastTarget() || !item.BlocksRaycasts) {
        return false;
    }
    return RectTransformUtility::RectangleContainsScreenPoint(
        item.Target->GetRectTransform(), screenPoint, item.RootCanvas->EventCamera());
}

EventSystem::Hit EventSystem::RaycastTop(Vector2 screenPoint) const {
    std::vector<UiDrawItem> items = CollectUiDrawOrder(_runtime.GetWorld());
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (Catches(*item, screenPoint)) {
            // The camera goes back with the object so that Press can store it with the press.
            return {&item->Target->GetGameObject(), item->RootCanvas->EventCamera()};
        }
    }
    return {};
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
    return RaycastTop(screenPoint).Object;
}

// Hits are counted per graphic, so an object with two catching graphics appears twice.
std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<GameObject*> hits;
    std::vector<UiDrawItem> items = CollectUiDrawOrder(_runtime.GetWorld());
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (Catches(*item, screenPoint)) {
            hits.push_back(&item->Target->GetGameObject());
        }
    }
    return hits;
}

void EventSystem::HandlePointerEvent(const PointerEvent& event) {
    auto held = _pointers.find(event.PointerId);
    switch (event.Phase) {
        case PointerPhase::Down:
            if (held != _pointers.end()) {
                // A lost release (the backend missed it): end the old press where the new one is.
                Release(held->second, event.Position);
                _pointers.erase(held);
            }
            {
                // References to map entries stay valid when entries of other pointers are added or
                // erased, so this one can be held while handlers run.
                PointerEventData& pointer = _pointers[event.PointerId];
                pointer.PointerId = event.PointerId;
                Press(pointer, event.Position);
                break;
            }
        case PointerPhase::Move:
            // A pointer that is not held has no entry, so its moves cause no events.
            if (held != _pointers.end()) {
                Move(held->second, event.Position);
            }
            break;
        case PointerPhase::Up:
            if (held != _pointers.end()) {
                Release(held->second, event.Position);
                _pointers.erase(event.PointerId);
            }
            break;
    }
}

// The position, flags and targets are all set before the down handler runs, because the handler is
// given this same data.
void EventSystem::Press(PointerEventData& pointer, Vector2 position) {
    pointer.Position = position;
    pointer.PressPosition = position;
    pointer.Delta = {};
    pointer.IsDragging = false;
    pointer.EligibleForClick = true;
    Hit hit = RaycastTop(position);
    pointer.ObjectUnderPointer = hit.Object;
    pointer.RawPressedObject = hit.Object;
    pointer.PressEventCamera = hit.EventCamera;
    GameObject* downTarget = FindHandlerObject<IPointerDownHandler>(hit.Object);
    // An object with only a click handler still takes the press, so its click can come.
    pointer.PressedObject =
        downTarget ? downTarget : FindHandlerObject<IPointerClickHandler>(hit.Object);
    pointer.DragObject = FindDragObject(hit.Object);
    if (downTarget) {
        Execute<IPointerDownHandler>(
            downTarget, "OnPointerDown", _runtime.GetLog(),
            [&](IPointerDownHandler& handler) { handler.OnPointerDown(pointer); });
    }
}

void EventSystem::MoveTo(PointerEventData& pointer, Vector2 position) const {
    // The delta must be taken before the position is overwritten, or it would be zero. From (10,
    // 10) to (13, 14) it is (3, 4).
    pointer.Delta = position - pointer.Position;
    pointer.Position = position;
    pointer.ObjectUnderPointer = RaycastTop(position).Object;
}

void EventSystem::Move(PointerEventData& pointer, Vector2 position) {
    MoveTo(pointer, position);
    Logger& log = _runtime.GetLog();
    // Measured from where the press began, not from the last move, so many small moves add up.
    // With the default threshold of 10, going from (0, 0) to (6, 8) is exactly 10 and starts
    // nothing, while (6, 9), about 10.8, starts the drag.
    if (!pointer.IsDragging && pointer.DragObject &&
        Distance(position, pointer.PressPosition) > _dragThreshold) {
        pointer.IsDragging = true;
        // Neither Move nor Release sets this back, so bringing the pointer back to its start does
        // not restore the click.
        pointer.EligibleForClick = false;
        Execute<IBeginDragHandler>(
            pointer.DragObject, "OnBeginDrag", log,
            [&](IBeginDragHandler& handler) { handler.OnBeginDrag(pointer); });
    }
    // Tested again rather than joined to the branch above, so the move that starts the drag also
    // delivers the first OnDrag.
    if (pointer.IsDragging) {
        Execute<IDragHandler>(pointer.DragObject, "OnDrag", log,
                              [&](IDragHandler& handler) { handler.OnDrag(pointer); });
    }
}

// Handlers run in a fixed order: up, click, end-drag. IsDragging is cleared only after all of
// them, so an up handler can still see that a drag is ending.
void EventSystem::Release(PointerEventData& pointer, Vector2 position) {
    MoveTo(pointer, position);
    Logger& log = _runtime.GetLog();
    Execute<IPointerUpHandler>(pointer.PressedObject, "OnPointerUp", log,
                               [&](IPointerUpHandler& handler) { handler.OnPointerUp(pointer); });
    // Looked up after the up handler ran: it may have changed what is under the pointer.
    GameObject* clickTarget =
        FindHandlerObject<IPointerClickHandler>(pointer.ObjectUnderPointer.Get());
    // Objects are compared, not graphics: a press on a button's label and a release on its
    // background both climb to the button and still make a click.
    if (pointer.EligibleForClick && clickTarget && pointer.PressedObject == clickTarget) {
        Execute<IPointerClickHandler>(
            pointer.PressedObject, "OnPointerClick", log,
            [&](IPointerClickHandler& handler) { handler.OnPointerClick(pointer); });
    }
    if (pointer.IsDragging) {
        Execute<IEndDragHandler>(pointer.DragObject, "OnEndDrag", log,
                                 [&](IEndDragHandler& handler) { handler.OnEndDrag(pointer); });
    }
    pointer.IsDragging = false;
}

}  // namespace Engine
