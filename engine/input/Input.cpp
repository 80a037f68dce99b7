/*
 * Queues pointer events between frames and, in the frame's Input stage, drains the queue twice:
 * first into the UI event system, then into the per-pointer state that the polling methods read.
 * With a filter set, events pass the router before they are queued, so both passes see the same
 * events.
 */
#include "engine/input/Input.h"

#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

Input::Input(Runtime& runtime) : _runtime(runtime) {
    _runtime.AddFrameHook(FrameStage::Input, [this] { ProcessFrame(); });
}

void Input::PushPointerEvent(const PointerEvent& event) {
    if (!_filter) {
        _queued.push_back(event);
        return;
    }
    if (std::optional<PointerEvent> forGame = _router.Route(event, _filter)) {
        _queued.push_back(*forGame);
    }
}

void Input::ProcessFrame() {
    // Events pushed while the UI handles these (a handler that injects input) wait for the
    // next frame, as events from the backend do.
    _processing.clear();
    // The swap empties _queued before any handler runs, so a handler's push cannot grow the vector
    // being looped over.
    _processing.swap(_queued);
    _primaryWentDown = false;
    _primaryWentUp = false;
    EventSystem& events = _runtime.GetEventSystem();
    for (const PointerEvent& event : _processing) {
        events.HandlePointerEvent(event);
    }
    // A separate pass, so UI handlers that poll still see the held pointers and positions of the
    // frame before.
    for (const PointerEvent& event : _processing) {
        Track(event);
    }
}

void Input::Track(const PointerEvent& event) {
    PointerState& state = _pointers[event.PointerId];
    state.Position = event.Position;
    if (event.Phase == PointerPhase::Down) {
        state.Held = true;
    } else if (event.Phase == PointerPhase::Up) {
        state.Held = false;
    }
    if (event.PointerId == PrimaryPointer) {
        // Once set, a flag stays for the frame: Down then Up together leave Held false but both
        // flags true.
        _primaryWentDown = _primaryWentDown || event.Phase == PointerPhase::Down;
        _primaryWentUp = _primaryWentUp || event.Phase == PointerPhase::Up;
    }
}

bool Input::IsPointerHeld(int pointerId) const {
    auto found = _pointers.find(pointerId);
    return found != _pointers.end() && found->second.Held;
}

Vector2 Input::PointerPosition(int pointerId) const {
    auto found = _pointers.find(pointerId);
    return found != _pointers.end() ? found->second.Position : Vector2{};
}

int Input::HeldPointerCount() const {
    int count = 0;
    for (const auto& [id, state] : _pointers) {
        count += state.Held ? 1 : 0;
    }
    return count;
}

}  // namespace Engine
