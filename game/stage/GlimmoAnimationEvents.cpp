// Placeholder until the stage issue fills it in; the owner replaces this file whole.
#include "game/stage/GlimmoAnimationEvents.h"

namespace GlimmoEncore {

void GlimmoAnimationEvents::DeclareMessages(Engine::MessageTable&) {}
void GlimmoAnimationEvents::PlaySound_1() {}
void GlimmoAnimationEvents::PlaySound_2() {}

}  // namespace GlimmoEncore
