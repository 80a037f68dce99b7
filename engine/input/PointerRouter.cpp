/*
 * Keeps a map of the pointers the game holds and passes an untaken move or release only for those;
 * a press adds its pointer, a release removes it.
 */
#include "engine/input/PointerRouter.h"

namespace Engine {

std::optional<PointerEvent> PointerRouter::Route(const PointerEvent& event, const Filter& filter) {
    auto held = _gameHeld.find(event.PointerId);
    if (filter && filter(event)) {
        if (event.Phase != PointerPhase::Up || held == _gameHeld.end()) {
            return std::nullopt;
        }
        // Copied before the erase invalidates held: last seen at (5, 5), released at (9, 9), it
        // lifts at (5, 5).
        const PointerEvent lifted{PointerPhase::Up, event.PointerId, held->second};
        _gameHeld.erase(held);
        return lifted;
    }
    if (event.Phase == PointerPhase::Down) {
        _gameHeld[event.PointerId] = event.Position;
        return event;
    }
    if (held == _gameHeld.end()) {
        return std::nullopt;
    }
    if (event.Phase == PointerPhase::Move) {
        held->second = event.Position;
    } else {
        _gameHeld.erase(held);
    }
    return event;
}

}  // namespace Engine
