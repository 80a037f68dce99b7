/*
 * Once at scene start, places and scales one UI rectangle by the device model, and on an iPad
 * enlarges the camera's view as well. Start checks the rectangle first and the platform second, so
 * a missing rectangle is reported on every platform. A model that contains neither word changes
 * nothing and is only logged.
 */
#include "game/layout/AdjustRectTransformForiOS.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/device/Device.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"

namespace GlimmoEncore {

namespace {

constexpr const char* TargetMissing = "RectTransform is not assigned.";

// A case-sensitive search anywhere in the model string, so "iPad13,4" matches "iPad" whatever
// follows the word.
bool ModelContains(const char* word) {
    return Engine::CurrentRuntime().GetDevice().Model().find(word) != std::string::npos;
}

}  // namespace

void AdjustRectTransformForiOS::Reflect(Engine::Reflector& reflector) {
    reflector.Field("targetRectTransform", targetRectTransform);
    reflector.Field("mainCamera", mainCamera);
}

void AdjustRectTransformForiOS::Start() {
    if (!targetRectTransform) {
        Engine::LogError(TargetMissing);
        return;
    }
    if (Engine::CurrentRuntime().GetDevice().GetPlatform() != Engine::Platform::IOS) {
        Engine::LogInfo("This script is meant to run only on iOS.");
        return;
    }
    AdjustForiOSDevice();
}

void AdjustRectTransformForiOS::AdjustForiOSDevice() {
    // A model naming both takes the phone branch.
    if (IsDeviceIPhone()) {
        SetRectTransform(IPhonePosition, IPhoneScale);
        return;
    }
    if (IsDeviceIPad()) {
        SetRectTransform(IPadPosition, IPadScale);
        // Adds to the present size instead of setting it: 5 becomes 6.5. Without a camera the
        // rectangle is still adjusted.
        if (Engine::Camera* camera = mainCamera.Get()) {
            camera->SetOrthographicSize(camera->OrthographicSize() + IPadCameraAdjustment);
        }
        return;
    }
    Engine::LogInfo("Running on an unknown iOS device.");
}

void AdjustRectTransformForiOS::SetRectTransform(Engine::Vector3 position, Engine::Vector3 scale) {
    Engine::RectTransform* target = targetRectTransform.Get();
    // Tested again because this method is public and can be reached without Start's check.
    if (!target) {
        Engine::LogError(TargetMissing);
        return;
    }
    target->SetAnchoredPosition3D(position);
    target->SetLocalScale(scale);
}

bool AdjustRectTransformForiOS::IsDeviceIPhone() {
    return ModelContains("iPhone");
}

bool AdjustRectTransformForiOS::IsDeviceIPad() {
    return ModelContains("iPad");
}

}  // namespace GlimmoEncore
