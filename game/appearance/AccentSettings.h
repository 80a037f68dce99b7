#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Ref.h"
#include "engine/ui/ButtonClickedEvent.h"

namespace Engine {
class Button;
class Reflector;
}  // namespace Engine

namespace GlimmJam {

// One colour accent of the settings panel and the swatch button that shows it.
struct AccentSettings {
    Engine::Color color;
    Engine::Ref<Engine::Button> button;
    // Set in content; the panel never runs it.
    std::vector<Engine::ButtonBinding> onClick;

    void Reflect(Engine::Reflector& reflector);
};

}  // namespace GlimmJam
