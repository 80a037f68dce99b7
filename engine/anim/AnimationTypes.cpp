/*
 * Adds the animator component to the type registry it is handed.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterAnimationTypes(TypeRegistry& types) {
    types.AddComponent<Animator>();
}

}  // namespace Engine
