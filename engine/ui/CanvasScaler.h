#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/EnumInfo.h"

namespace Engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumInfo<CanvasScaleMode> {
    static std::span<const EnumEntry> Entries();
};

// Sets its canvas's scale factor from the device's screen, so a layout made for the reference
// resolution fills any screen. With "scale with screen size" the factor is the screen-to-
// reference ratio of the width, of the height, or between the two in log space (match 0 is
// the width, 1 the height); with "constant pixel size" it is the given factor.
//
// Content fields: "uiScaleMode", "referenceResolution", "matchWidthOrHeight", "scaleFactor".
class CanvasScaler final : public Component {
    ENGINE_TYPE("Engine.CanvasScaler")
public:
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetScaleMode(CanvasScaleMode mode);
    void SetReferenceResolution(Vector2 resolution);
    // Clamped to 0..1.
    void SetMatchWidthOrHeight(float match);
    void SetScaleFactor(float factor);

    // The factor for a screen of this size.
    float FactorFor(Vector2 screen) const;
    void Apply();

    void Reflect(Reflector& reflector) override;

protected:
    void OnEnable() override { Apply(); }
    void OnDisable() override;

private:
    CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{800, 600};
    float _matchWidthOrHeight = 0;
    float _scaleFactor = 1;
};

}  // namespace Engine
