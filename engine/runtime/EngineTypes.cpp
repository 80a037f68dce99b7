/*
 * Fills the given registry by passing it to each engine module's own register function; the
 * runtime does this in CreateSystems, before it makes the device and the other systems.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/sprite/SpriteTypes.h"
#include "engine/ui/UiTypes.h"

namespace Engine {

void RegisterEngineTypes(TypeRegistry& types) {
    RegisterCameraTypes(types);
    RegisterUiTypes(types);
    RegisterPhysicsTypes(types);
    RegisterSpriteTypes(types);
    RegisterAnimationTypes(types);
    RegisterAudioTypes(types);
}

}  // namespace Engine
