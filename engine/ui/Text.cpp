/*
 * Maps a label's string, font, size and alignment to content names, along with the shared graphic
 * fields.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Reflector.h"

namespace Engine {

void Text::Reflect(Reflector& reflector) {
    reflector.Field("text", _text);
    reflector.Field("font", _font);
    reflector.Field("fontSize", _fontSize);
    ReflectGraphic(reflector);
    reflector.Field("alignment", _alignment);
}

}  // namespace Engine
