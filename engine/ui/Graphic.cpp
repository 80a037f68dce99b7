/*
 * Gives graphics their rectangle, final colour and canvas, looking each up on demand rather than
 * storing it.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::Awake() {
    // A graphic needs a rectangle to draw in and to catch pointers with.
    if (!GetComponent<RectTransform>()) {
        GetGameObject().AddComponent<RectTransform>();
    }
}

void Graphic::ReflectGraphic(Reflector& reflector) {
    reflector.Field("color", _color);
    reflector.Field("raycastTarget", _raycastTarget);
}

Color Graphic::DrawColor() const {
    // The factors multiply: a colour alpha of 0.5, a tint alpha of 0.8 and a group alpha of 0.5
    // give 0.2.
    Color color = Scale(_color, _tint);
    color.A *= CanvasGroup::GroupAlpha(GetGameObject());
    return color;
}

// Adds the rectangle when it is missing, so callers always get a valid reference, but a call can
// change the object although the method is const.
RectTransform& Graphic::GetRectTransform() const {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) {
        rect = &GetGameObject().AddComponent<RectTransform>();
    }
    return *rect;
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::RootCanvasOf(GetGameObject());
}

}  // namespace Engine
