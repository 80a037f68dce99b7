#pragma once

#include "engine/core/Math.h"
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
    // In the units of the rectangle's parent layout.
    static constexpr Engine::Vector3 IPadPosition{0, -0.33f, 0};
    static constexpr Engine::Vector3 IPadScale{0.76f, 0.76f, 0.76f};
    static constexpr Engine::Vector3 IPhonePosition{0, 0, 0};
    static constexpr Engine::Vector3 IPhoneScale{1, 1, 1};
    // Added to the camera's orthographic size on an iPad.
    static constexpr float IPadCameraAdjustment = 1.5f;

    Engine::Ref<Engine::RectTransform> targetRectTransform;
    Engine::Ref<Engine::Camera> mainCamera;

    void Reflect(Engine::Reflector& reflector) override;

    // Widens the camera again on every call on an iPad: once per scene start.
    void AdjustForiOSDevice();
    void SetRectTransform(Engine::Vector3 position, Engine::Vector3 scale);
    static bool IsDeviceIPhone();
    static bool IsDeviceIPad();

protected:
    void Start() override;
};

}  // namespace GlimmoEncore
