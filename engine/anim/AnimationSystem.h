#pragma once

#include <vector>

#include "engine/anim/AnimatorState.h"

namespace Engine {

class Animator;
class Runtime;

// Advances every animator once per frame, after the routines (FrameStage::Animation): each
// enabled animator on an active object, in the order they were enabled, by the frame's scaled
// delta (see Animator for what an advance covers). While an event is delivered, the time's
// event offset is the real time inside the frame at which the animation crossed it, so sound
// started from a handler lands where the event lies. Animators enabled during the pass start
// with the next frame.
class AnimationSystem {
public:
    explicit AnimationSystem(Runtime& runtime);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Enabled animators on active objects.
    size_t AnimatorCount() const { return _animators.size() - _vacant; }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Tick();
    void Compact();

    Runtime& _runtime;
    // In the order they were enabled; an animator that leaves leaves an empty slot until the
    // next compaction, so a pass in progress keeps its places. Animators leave in OnDisable,
    // which the world calls before it frees one.
    std::vector<Animator*> _animators;
    size_t _vacant = 0;
    std::vector<AnimationCrossing> _crossed;  // reused by every advance
};

}  // namespace Engine
