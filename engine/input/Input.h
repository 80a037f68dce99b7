#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/PointerRouter.h"

namespace Engine {

class Runtime;

// The one seam between a backend and the core for pointers. The backend pushes events between
// frames (on the main thread); at the start of the next frame they go to the UI event system
// in the order they came, and then the polled state below is set for the frame.
class Input {
public:
    static constexpr int PrimaryPointer = 0;
    // True when the event is taken (by an overlay over the game) and must not reach the game.
    using PointerFilter = PointerRouter::Filter;

    explicit Input(Runtime& runtime);

    // What the platform shows over the game takes pointers first: once a filter is set, every
    // event pushed passes it, whoever pushes it (the backend, a script, a test), so a tap under
    // a dialog never reaches the game.
    void SetPointerFilter(PointerFilter filter) { _filter = std::move(filter); }
    void PushPointerEvent(const PointerEvent& event);
    void PushPointerDown(Vector2 position, int pointerId = PrimaryPointer) {
        PushPointerEvent({PointerPhase::Down, pointerId, position});
    }
    void PushPointerMove(Vector2 position, int pointerId = PrimaryPointer) {
        PushPointerEvent({PointerPhase::Move, pointerId, position});
    }
    void PushPointerUp(Vector2 position, int pointerId = PrimaryPointer) {
        PushPointerEvent({PointerPhase::Up, pointerId, position});
    }

    // The primary pointer went down (or up) during this frame; a press and release inside one
    // frame counts for both.
    bool PrimaryPointerWentDown() const { return _primaryWentDown; }
    bool PrimaryPointerWentUp() const { return _primaryWentUp; }
    bool IsPrimaryPointerHeld() const { return IsPointerHeld(PrimaryPointer); }
    // Where the primary pointer was last seen, held or not.
    Vector2 PrimaryPointerPosition() const { return PointerPosition(PrimaryPointer); }

    bool IsPointerHeld(int pointerId) const;
    Vector2 PointerPosition(int pointerId) const;
    // Pointers held down at the end of the frame's events.
    int HeldPointerCount() const;

private:
    struct PointerState {
        bool Held = false;
        Vector2 Position{};
    };

    void ProcessFrame();
    void Track(const PointerEvent& event);

    Runtime& _runtime;
    PointerFilter _filter;
    PointerRouter _router;
    std::vector<PointerEvent> _queued;
    std::vector<PointerEvent> _processing;
    std::map<int, PointerState> _pointers;
    bool _primaryWentDown = false;
    bool _primaryWentUp = false;
};

}  // namespace Engine
