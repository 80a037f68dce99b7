#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {

class GameObject;

// Tweens on the current runtime, read like:
//   Tweens::ScaleTo(visual, Vector3::One(), 1.0f).SetEase(Ease::OutQuint).OnComplete([...] {...});
namespace Tweens {

// From the object's local scale now to `target` over `duration` seconds of scaled time.
TweenHandle ScaleTo(GameObject& object, Vector3 target, float duration);

}  // namespace Tweens
}  // namespace Engine
