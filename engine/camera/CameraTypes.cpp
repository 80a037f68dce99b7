/*
 * Adds Camera to the type registry it is given.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterCameraTypes(TypeRegistry& types) {
    types.AddComponent<Camera>();
}

}  // namespace Engine
