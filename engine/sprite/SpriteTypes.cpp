/*
 * Adds the sprite renderer to the type registry so content can name it.
 */
#include "engine/sprite/SpriteTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/sprite/SpriteRenderer.h"

namespace Engine {

void RegisterSpriteTypes(TypeRegistry& types) {
    types.AddComponent<SpriteRenderer>();
}

}  // namespace Engine
