#include "engine/physics/PhysicsTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterPhysicsTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace Engine
