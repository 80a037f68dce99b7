#include "engine/anim/AnimationSystem.h"

namespace Engine {

AnimationSystem::AnimationSystem(Runtime& runtime) : _runtime(runtime) {}

}  // namespace Engine
