/*
 * Binds a renderer's sprite, tint and draw order to their content field names.
 */
#include "engine/sprite/SpriteRenderer.h"

#include "engine/reflect/Reflector.h"

namespace Engine {

void SpriteRenderer::Reflect(Reflector& reflector) {
    reflector.Field("sprite", _sprite);
    reflector.Field("color", _color);
    reflector.Field("sortingOrder", _sortingOrder);
}

}  // namespace Engine
