#include "game/stage/GlimmoAnimationEvents.h"

#include "engine/object/GameObject.h"
#include "engine/object/Messages.h"
#include "engine/runtime/Engine.h"
#include "game/stage/GlimmoDabu.h"

namespace GlimmoEncore {

namespace {

// The visual is the slot's child, so the slot sits on the parent.
GlimmoDabu* SlotAbove(const Engine::GameObject& visual) {
    Engine::GameObject* parent = visual.Parent();
    GlimmoDabu* slot = parent ? parent->GetComponent<GlimmoDabu>() : nullptr;
    if (!slot) {
        Engine::LogWarning("GlimmoAnimationEvents on '" + visual.Path() +
                           "' has no GlimmoDabu on its parent; the sound event is dropped");
    }
    return slot;
}

}  // namespace

void GlimmoAnimationEvents::DeclareMessages(Engine::MessageTable& table) {
    table.Add("PlaySound_1", &GlimmoAnimationEvents::PlaySound_1);
    table.Add("PlaySound_2", &GlimmoAnimationEvents::PlaySound_2);
}

// Both run inside the animation's event delivery and call straight through, so the sound's start
// keeps the instant at which the animation crossed the event.
void GlimmoAnimationEvents::PlaySound_1() {
    if (GlimmoDabu* slot = SlotAbove(GetGameObject())) {
        slot->PlaySound1();
    }
}

void GlimmoAnimationEvents::PlaySound_2() {
    if (GlimmoDabu* slot = SlotAbove(GetGameObject())) {
        slot->PlaySound2();
    }
}

}  // namespace GlimmoEncore
