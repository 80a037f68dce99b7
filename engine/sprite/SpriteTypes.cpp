#include "engine/sprite/SpriteTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterSpriteTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace Engine
