#include "engine/ui/EventSystem.h"

namespace Engine {

EventSystem::EventSystem(Runtime& runtime) : _runtime(runtime) {}

}  // namespace Engine
