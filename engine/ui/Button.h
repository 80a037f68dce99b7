#pragma once

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/ButtonClickedEvent.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class Graphic;

// The tints a button gives its target graphic in each state.
struct ButtonColors {
    Color NormalColor = Color::White();
    Color PressedColor = {0.78f, 0.78f, 0.78f, 1};
    Color DisabledColor = {0.78f, 0.78f, 0.78f, 0.5f};

    void Reflect(Reflector& reflector);
};

// A tappable control: a press and release over it runs its click actions, unless it is not
// interactable or a canvas group above it is not. It tints its target graphic by state.
//
// Content fields: "interactable", "targetGraphic", "colors" {"normalColor", "pressedColor",
// "disabledColor"}, "onClick" [{"target", "method", "argument"}].
class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
    ENGINE_TYPE("Engine.Button")
public:
    ButtonClickedEvent& OnClick() { return _onClick; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable itself and under no group that forbids it.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    ButtonColors& Colors() { return _colors; }
    bool IsPressed() const { return _pressed; }

    // Runs the click actions as a tap would, if the button is interactable.
    void Press();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    void Reflect(Reflector& reflector) override;

protected:
    void Awake() override;
    // The tint follows every change of what it depends on, not each frame.
    void OnEnable() override { ApplyTint(); }
    void OnTransformParentChanged() override { ApplyTint(); }
    void OnCanvasGroupChanged() override { ApplyTint(); }
    void OnDisable() override;

private:
    void ApplyTint();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    ButtonColors _colors;
    ButtonClickedEvent _onClick;
    bool _pressed = false;
};

}  // namespace Engine
