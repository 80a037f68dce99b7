/*
 * Adds AudioSource to the given type registry as a component type.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& types) {
    types.AddComponent<AudioSource>();
}

}  // namespace Engine
