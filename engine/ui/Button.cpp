/*
 * Turns pointer events into click actions and keeps the target graphic's tint in step with the
 * button's state. Pointer and interactable changes set the flags first and then call ApplyTint,
 * which derives the tint from those flags and the canvas groups above.
 */
#include "engine/ui/Button.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void ButtonColors::Reflect(Reflector& reflector) {
    reflector.Field("normalColor", NormalColor);
    reflector.Field("pressedColor", PressedColor);
    reflector.Field("disabledColor", DisabledColor);
}

void Button::Reflect(Reflector& reflector) {
    reflector.Field("interactable", _interactable);
    reflector.Field("targetGraphic", _targetGraphic);
    reflector.Field("colors", _colors);
    reflector.Field("onClick", _onClick.Bindings());
}

void Button::Awake() {
    // As content usually means: the button's own image.
    if (!_targetGraphic) {
        _targetGraphic = GetComponent<Graphic>();
    }
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        // Forgets a press in progress, so the button does not show as pressed if it is made
        // interactable again.
        _pressed = false;
    }
    ApplyTint();
}

bool Button::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // Whitens the old graphic, because ApplyTint will only reach the new one from here on.
    if (Graphic* previous = _targetGraphic.Get()) {
        previous->SetTint(Color::White());
    }
    _targetGraphic = graphic;
    ApplyTint();
}

void Button::Press() {
    // Checked at the click itself, since the state may have changed after pointer down and code
    // can call this directly.
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    _onClick.Invoke(Runtime::Current().GetLog(), ToString());
}

void Button::OnPointerDown(PointerEventData&) {
    _pressed = IsInteractable();
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnDisable() {
    _pressed = false;
    // Reset directly rather than through ApplyTint, which does nothing for a button that is not
    // active and enabled.
    if (Graphic* graphic = _targetGraphic.Get()) {
        graphic->SetTint(Color::White());
    }
}

void Button::ApplyTint() {
    Graphic* graphic = _targetGraphic.Get();
    // Keeps a colour change on a disabled button from replacing the white left by OnDisable;
    // OnEnable applies the tint again.
    if (!graphic || !IsActiveAndEnabled()) {
        return;
    }
    // Tested before the press, because a canvas group can forbid interaction while _pressed is
    // still true.
    if (!IsInteractable()) {
        graphic->SetTint(_colors.DisabledColor);
    } else if (_pressed) {
        graphic->SetTint(_colors.PressedColor);
    } else {
        graphic->SetTint(_colors.NormalColor);
    }
}

}  // namespace Engine
