/*
 * Moves a UI object over a world point each time Follow runs, which happens on enabling and on
 * every late update. The point is the target's position plus the offset; under an overlay canvas
 * it is first projected to screen pixels. When the target or a needed camera is missing, the
 * object is not moved and a warning is logged once.
 */
#include "engine/ui/WorldAnchor.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void WorldAnchor::Reflect(Reflector& reflector) {
    reflector.Field("target", _target);
    reflector.Field("worldOffset", _worldOffset);
    reflector.Field("camera", _camera);
}

void WorldAnchor::SetTarget(GameObject* target) {
    _target = target;
}

void WorldAnchor::Follow() {
    GameObject* target = _target.Get();
    if (!target) {
        WarnOnce("has no target");
        return;
    }
    Vector3 world = target->GetTransform().Position() + _worldOffset;
    Transform& own = GetTransform();
    Canvas* canvas = Canvas::RootCanvasOf(GetGameObject());
    if (canvas && canvas->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay) {
        // The main camera is looked up on each call, so a change of main camera is picked up when
        // none is set.
        Camera* camera = _camera ? _camera.Get() : Camera::Main();
        if (!camera) {
            WarnOnce("finds no camera to see its target through");
            return;
        }
        // An overlay canvas's world space is the screen's pixels.
        Vector3 screen = camera->WorldToScreenPoint(world);
        // Only X and Y follow the target; the object keeps its own depth.
        own.SetPosition({screen.X, screen.Y, own.Position().Z});
        return;
    }
    own.SetPosition({world.X, world.Y, own.Position().Z});
}

void WorldAnchor::WarnOnce(const char* what) {
    // Both messages share this flag, so whichever problem comes first is the only one logged for
    // this component.
    if (_warned) {
        return;  // it follows every frame; once is enough to find it
    }
    _warned = true;
    Runtime::Current().GetLog().Warning("The world anchor on '" + GetGameObject().Path() + "' " +
                                        what + "; it stays where it is");
}

}  // namespace Engine
