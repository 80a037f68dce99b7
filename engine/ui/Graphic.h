#pragma once

#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace Engine {

class Canvas;
class RectTransform;

// Something a canvas draws inside its object's rectangle: the base of images and texts. Its
// colour is the one content sets; a button's tint multiplies it without replacing it, so an
// invisible hit area stays invisible whatever state its button is in.
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Whether the graphic catches pointer events.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    // Colour times tint, with the alpha of the canvas groups above.
    Color DrawColor() const;

    RectTransform& GetRectTransform() const;
    // The root canvas the graphic draws on; none outside every canvas.
    Canvas* GetCanvas() const;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    void Awake() override;
    void ReflectGraphic(Reflector& reflector);

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget;
};

}  // namespace Engine
