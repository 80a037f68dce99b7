#pragma once

#include <span>

#include "engine/camera/Camera.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EnumInfo.h"

namespace Engine {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

template <>
struct EnumInfo<CanvasRenderMode> {
    static std::span<const EnumEntry> Entries();
};

// The root of a UI tree. A screen-space overlay canvas (the default) covers the screen and is
// drawn over everything: its rectangle is the screen divided by the scale factor, centred on
// the screen and scaled by the factor, so world space beneath it is screen pixels. A
// world-space canvas is placed in the world like any object and seen through a camera.
// Canvases draw by sort order, lower first; a canvas inside another draws as part of it.
//
// Content fields: "renderMode" ("ScreenSpaceOverlay" or "WorldSpace"), "sortingOrder",
// "worldCamera" (the camera that sees a world-space canvas; the main camera when unset),
// "referencePixelsPerUnit" (how many of a sprite's pixels make one unit of the canvas, at the
// sprite's own pixels per unit: a bordered image's corners are sized by it; 100 by default).
class Canvas final : public Component {
    ENGINE_TYPE("Engine.Canvas")
public:
    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int32_t order) { _sortingOrder = order; }
    float ScaleFactor() const { return _scaleFactor; }
    // Ignored below or at zero, which would collapse the canvas.
    void SetScaleFactor(float factor);
    void SetWorldCamera(Camera* camera) { _worldCamera = camera; }
    static constexpr float DefaultReferencePixelsPerUnit = 100;
    // The default in place of a value at or below zero.
    float ReferencePixelsPerUnit() const {
        return _referencePixelsPerUnit > 0 ? _referencePixelsPerUnit
                                           : DefaultReferencePixelsPerUnit;
    }
    void SetReferencePixelsPerUnit(float pixels) { _referencePixelsPerUnit = pixels; }

    bool IsRootCanvas() const;
    // The outermost enabled canvas above this one, or this one.
    Canvas& RootCanvas();
    // The camera through which screen points reach this canvas: none for an overlay, the
    // world camera (or the main camera) for a world-space canvas.
    Camera* EventCamera() const;

    // The overlay canvas's rectangle follows the screen and the scale factor.
    void FitToScreen();

    // The canvas a UI object belongs to: the nearest enabled canvas at or above it, as root.
    static Canvas* RootCanvasOf(GameObject& object);

    void Reflect(Reflector& reflector) override;

protected:
    void Awake() override;
    void OnEnable() override { FitToScreen(); }

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int32_t _sortingOrder = 0;
    float _scaleFactor = 1;
    float _referencePixelsPerUnit = DefaultReferencePixelsPerUnit;
    Ref<Camera> _worldCamera;
};

}  // namespace Engine
