#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace GlimmoEncore {

// Fits one UI rectangle, and the camera, to Apple phones and tablets.
class AdjustRectTransformForiOS final : public Engine::Component {
    ENGINE_TYPE("GlimmoEncore.AdjustRectTransformForiOS")
public:
    Engine::Ref<Engine::RectTransform> targetRectTransform;
    Engine::Ref<Engine::Camera> mainCamera;

    void Reflect(Engine::Reflector& reflector) override;
};

}  // namespace GlimmoEncore
