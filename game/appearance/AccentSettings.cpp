/*
 * Hands the fields of one accent entry to a reflector, each under its content name.
 */
#include "game/appearance/AccentSettings.h"

#include "engine/reflect/Reflector.h"
#include "engine/ui/Button.h"

namespace GlimmJam {

void AccentSettings::Reflect(Engine::Reflector& reflector) {
    reflector.Field("color", color);
    reflector.Field("button", button);
    reflector.Field("onClick", onClick);
}

}  // namespace GlimmJam
