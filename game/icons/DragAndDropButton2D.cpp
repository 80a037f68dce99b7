// Placeholder until the stage issue fills it in; the owner replaces this file whole.
#include "game/icons/DragAndDropButton2D.h"

namespace GlimmoEncore {

void DragAndDropButton2D::Reflect(Engine::Reflector&) {}

}  // namespace GlimmoEncore
