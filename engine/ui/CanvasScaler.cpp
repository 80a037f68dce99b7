/*
 * Computes a scale factor from the screen size and the scaler's settings and pushes it into the
 * canvas on the same object. Each setter stores its value and calls Apply, which does nothing
 * while the scaler is disabled; OnEnable then applies whatever was stored meanwhile. The screen
 * size is read only when Apply runs.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Device.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"

namespace Engine {

// The numbers must match the order of the enumerators in CanvasScaleMode. Static storage keeps the
// returned span valid after the call.
std::span<const EnumEntry> EnumInfo<CanvasScaleMode>::Entries() {
    static constexpr EnumEntry entries[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
    return entries;
}

void CanvasScaler::Reflect(Reflector& reflector) {
    reflector.Field("uiScaleMode", _scaleMode);
    reflector.Field("referenceResolution", _referenceResolution);
    reflector.Field("matchWidthOrHeight", _matchWidthOrHeight);
    reflector.Field("scaleFactor", _scaleFactor);
}

void CanvasScaler::SetScaleMode(CanvasScaleMode mode) {
    _scaleMode = mode;
    Apply();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    _referenceResolution = resolution;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
    Apply();
}

void CanvasScaler::SetScaleFactor(float factor) {
    _scaleFactor = factor;
    Apply();
}

float CanvasScaler::FactorFor(Vector2 screen) const {
    if (_scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return _scaleFactor;
    }
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes,
    // before any division or logarithm.
    if (!(_referenceResolution.X > 0) || !(_referenceResolution.Y > 0) || !(screen.X > 0) ||
        !(screen.Y > 0)) {
        return 1;
    }
    // In log space, so halving one side and doubling the other cancel out.
    float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    // For an 800 x 600 reference and a 1600 x 300 screen the logs are 1 and -1; a match of 0.5
    // gives 0, so the factor is 1.
    float logWidth = std::log2(screen.X / _referenceResolution.X);
    float logHeight = std::log2(screen.Y / _referenceResolution.Y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Apply() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    auto* canvas = GetComponent<Canvas>();
    if (!canvas) {
        return;
    }
    const Device& device = Runtime::Current().GetDevice();
    canvas->SetScaleFactor(FactorFor(
        {static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())}));
}

// Puts back 1, the factor a canvas starts with, so no scaling of this component outlives it.
void CanvasScaler::OnDisable() {
    if (auto* canvas = GetComponent<Canvas>()) {
        canvas->SetScaleFactor(1);
    }
}

}  // namespace Engine
