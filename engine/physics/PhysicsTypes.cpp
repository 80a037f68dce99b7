/*
 * Adds the box and circle collider components to the type registry that the caller passes in.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterPhysicsTypes(TypeRegistry& types) {
    types.AddComponent<BoxCollider2D>();
    types.AddComponent<CircleCollider2D>();
}

}  // namespace Engine
