/*
 * Starts tweens on the current runtime, whose tween system holds and advances them.
 */
#include "engine/tween/Tweens.h"

#include "engine/runtime/Runtime.h"

namespace Engine::Tweens {

TweenHandle ScaleTo(GameObject& object, Vector3 target, float duration) {
    return Runtime::Current().GetTweens().Add(
        std::make_shared<ScaleTween>(object, target, duration));
}

}  // namespace Engine::Tweens
