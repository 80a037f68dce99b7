#pragma once

#include "engine/object/Component.h"

namespace GlimmoEncore {

// On a slot's visual: forwards the character animation's sound events to the slot.
class GlimmoAnimationEvents final : public Engine::Component {
    ENGINE_TYPE("GlimmoEncore.GlimmoAnimationEvents")
public:
    void DeclareMessages(Engine::MessageTable& table) override;

    void PlaySound_1();
    void PlaySound_2();
};

}  // namespace GlimmoEncore
