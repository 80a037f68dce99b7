#pragma once

#include <functional>
#include <map>
#include <optional>

#include "engine/input/PointerEvent.h"

namespace Engine {

// Decides which pointer events the game sees when overlays may take them first. What an
// overlay takes the game never sees; a pointer whose press the game did not see is not the
// game's to move or lift. When an overlay comes up over a pointer the game holds and takes its
// release, the game still sees the pointer lifted where it last saw it, so no drag is left
// hanging under the overlay.
class PointerRouter {
public:
    // True when the event is taken and must not reach the game.
    using Filter = std::function<bool(const PointerEvent&)>;

    // The event the game is to see for this one, if any.
    std::optional<PointerEvent> Route(const PointerEvent& event, const Filter& filter);

private:
    // The pointers the game saw go down and not yet up, where it last saw them.
    std::map<int, Vector2> _gameHeld;
};

}  // namespace Engine
