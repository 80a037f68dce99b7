#include "engine/tween/TweenSystem.h"

namespace Engine {

TweenSystem::TweenSystem(Runtime& runtime) : _runtime(runtime) {}

}  // namespace Engine
