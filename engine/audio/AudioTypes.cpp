#include "engine/audio/AudioTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace Engine
