#pragma once

#include "engine/object/Component.h"

namespace GlimmoEncore {

// Drags a costume icon over the stage, previews the free slot under the pointer, drops on it,
// or glides the icon home.
class DragAndDropButton2D final : public Engine::Component {
    ENGINE_TYPE("GlimmoEncore.DragAndDropButton2D")
public:
    static constexpr float ReturnSpeed = 10;
    static constexpr float MinimumSnapDistance = 0.01f;

    bool CanDrag = true;

    void Reflect(Engine::Reflector& reflector) override;
};

}  // namespace GlimmoEncore
