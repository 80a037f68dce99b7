#include "engine/anim/AnimationTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterAnimationTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace Engine
