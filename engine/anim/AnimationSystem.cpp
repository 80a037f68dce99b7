/*
 * Holds the enabled animators in one list and advances them from a frame hook registered at
 * construction. Each animator remembers its own index, so leaving needs no search. Gaps are closed
 * only before and after a pass, never while handlers run.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

AnimationSystem::AnimationSystem(Runtime& runtime) : _runtime(runtime) {
    runtime.AddFrameHook(FrameStage::Animation, [this] { Tick(); });
}

void AnimationSystem::Add(Animator& animator) {
    animator._systemIndex = _animators.size();
    _animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    size_t index = animator._systemIndex;
    // The pointer test makes a repeated removal harmless: the slot is already null or holds
    // another animator.
    if (index < _animators.size() && _animators[index] == &animator) {
        _animators[index] = nullptr;
        ++_vacant;
    }
}

void AnimationSystem::Compact() {
    if (_vacant == 0) {
        return;
    }
    size_t kept = 0;
    for (Animator* animator : _animators) {
        if (animator) {
            // From [A, null, C], C moves to slot 1 and its index must follow, or Remove would miss
            // it.
            animator->_systemIndex = kept;
            _animators[kept++] = animator;
        }
    }
    _animators.resize(kept);
    _vacant = 0;
}

void AnimationSystem::Tick() {
    Compact();
    Time& time = _runtime.GetTime();
    Logger& log = _runtime.GetLog();
    const double delta = time.DeltaTime();
    const double unscaledDelta = time.UnscaledDeltaTime();
    // By index and up to today's count: handlers may enable and disable animators as we go.
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i) {
        if (Animator* animator = _animators[i]) {
            animator->Advance(delta, unscaledDelta, time, log, _crossed);
        }
    }
    Compact();
}

}  // namespace Engine
