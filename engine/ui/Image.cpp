/*
 * Maps an image's sprite, its shared graphic fields and its aspect flag to content names.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/Reflector.h"
#include "engine/sprite/Sprite.h"

namespace Engine {

void Image::Reflect(Reflector& reflector) {
    reflector.Field("sprite", _sprite);
    ReflectGraphic(reflector);
    reflector.Field("preserveAspect", _preserveAspect);
}

}  // namespace Engine
