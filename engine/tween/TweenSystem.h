#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

class Runtime;

// Runs every tween at the tweens stage of the frame (after animation, before LateUpdate), in
// the order the tweens were made, by the frame's scaled delta, so a time scale of 0 freezes
// them. A tween advances from the first tweens stage after it was made; one made during that
// stage (by a completion action, say) waits for the next frame. Tweens run whether or not their
// object is active, and end silently once it is destroyed.
//
// Two tweens driving the same value both run; each frame the one made later writes last and
// wins, and when it ends the earlier one takes over again until it ends too. Kill the running
// one first for a clean hand-over.
class TweenSystem {
public:
    explicit TweenSystem(Runtime& runtime);

    TweenHandle Add(std::shared_ptr<Tween> tween);
    // Tweens still running.
    size_t ActiveCount() const;
    // Advances every tween by `delta` seconds; the frame hook calls it with the scaled delta.
    void Step(double delta);

private:
    Runtime& _runtime;
    std::vector<std::shared_ptr<Tween>> _tweens;
    bool _stepping = false;
};

}  // namespace Engine
