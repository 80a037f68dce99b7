/*
 * Sizes a root overlay canvas to the device's screen and finds the canvases and camera that others
 * ask for. Waking, changing the mode and changing the scale factor all end in FitToScreen, which
 * leaves world-space and nested canvases alone. The parent walks count only enabled canvases.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/device/Device.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

std::span<const EnumEntry> EnumInfo<CanvasRenderMode>::Entries() {
    static constexpr EnumEntry entries[] = {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}};
    return entries;
}

void Canvas::Reflect(Reflector& reflector) {
    reflector.Field("renderMode", _renderMode);
    reflector.Field("sortingOrder", _sortingOrder);
    reflector.Field("worldCamera", _worldCamera);
    reflector.Field("referencePixelsPerUnit", _referencePixelsPerUnit);
}

void Canvas::Awake() {
    // The rect has to exist before the fit, which gives up without one.
    if (!GetComponent<RectTransform>()) {
        GetGameObject().AddComponent<RectTransform>();
    }
    FitToScreen();
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    _renderMode = mode;
    // Switching to world space leaves the rect as last fitted, since the fit then returns at once.
    FitToScreen();
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negation so that NaN is refused along with 0 and negatives; FitToScreen divides
    // by the factor.
    if (!(factor > 0)) {
        return;
    }
    _scaleFactor = factor;
    FitToScreen();
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* object = GetGameObject().Parent(); object; object = object->Parent()) {
        if (Canvas* above = object->GetComponent<Canvas>(); above && above->Enabled()) {
            return false;
        }
    }
    return true;
}

// Walks to the top without stopping, so the outermost enabled canvas wins. With none above, the
// result is this canvas, even if it is disabled itself.
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* object = GetGameObject().Parent(); object; object = object->Parent()) {
        if (Canvas* above = object->GetComponent<Canvas>(); above && above->Enabled()) {
            root = above;
        }
    }
    return *root;
}

// Unlike RootCanvas, the walk starts at the object itself, and a disabled canvas there does not
// count. Null means there is no enabled canvas on it or above it.
Canvas* Canvas::RootCanvasOf(GameObject& object) {
    Canvas* root = nullptr;
    for (GameObject* at = &object; at; at = at->Parent()) {
        if (Canvas* canvas = at->GetComponent<Canvas>(); canvas && canvas->Enabled()) {
            root = canvas;
        }
    }
    return root;
}

Camera* Canvas::EventCamera() const {
    if (_renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    // World space falls back to the main camera when no camera is set or the one set is gone.
    return _worldCamera ? _worldCamera.Get() : Camera::Main();
}

void Canvas::FitToScreen() {
    if (_renderMode != CanvasRenderMode::ScreenSpaceOverlay || !IsRootCanvas()) {
        return;
    }
    auto* rect = GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    const Device& device = Runtime::Current().GetDevice();
    Vector2 screen{static_cast<float>(device.ScreenWidth()),
                   static_cast<float>(device.ScreenHeight())};
    rect->SetAnchorMin(Vector2::Zero());
    rect->SetAnchorMax(Vector2::Zero());
    rect->SetPivot({0.5f, 0.5f});
    // Size and scale cancel out: a 1920 pixel wide screen at factor 2 gives 960 units, each drawn
    // 2 pixels wide.
    rect->SetSizeDelta(screen * (1 / _scaleFactor));
    rect->SetLocalScale({_scaleFactor, _scaleFactor, _scaleFactor});
    // The pivot is the middle, so the position is the screen's centre; Z is kept as it was.
    Vector3 centre{screen.X / 2, screen.Y / 2, GetTransform().Position().Z};
    GetTransform().SetPosition(centre);
}

}  // namespace Engine
