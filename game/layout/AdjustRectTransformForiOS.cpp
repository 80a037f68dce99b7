#include "game/layout/AdjustRectTransformForiOS.h"

#include "engine/camera/Camera.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/RectTransform.h"

// Placeholder until the layout adjustment is written.
namespace GlimmoEncore {

void AdjustRectTransformForiOS::Reflect(Engine::Reflector& reflector) {
    reflector.Field("targetRectTransform", targetRectTransform);
    reflector.Field("mainCamera", mainCamera);
}

}  // namespace GlimmoEncore
