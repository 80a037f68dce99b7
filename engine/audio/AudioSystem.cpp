#include "engine/audio/AudioSystem.h"

namespace Engine {

AudioSystem::AudioSystem(Runtime& runtime) : _runtime(runtime) {}

}  // namespace Engine
