/*
 * Checks a button number against the top open dialog, message or consent form of the headless
 * presenter, and answers it with that button.
 */
#include "app/headless/HeadlessDialogs.h"

namespace GlimmoApp {

const Engine::HeadlessPresenter::Shown* HeadlessDialogs::Top() const {
    return _presenter.TopOpen({Engine::OverlayKind::Dialog, Engine::OverlayKind::Message,
                               Engine::OverlayKind::ConsentForm});
}

std::optional<std::string> HeadlessDialogs::CannotPress(int button) const {
    const Engine::HeadlessPresenter::Shown* top = Top();
    if (!top) {
        return "no dialog or consent form is open";
    }
    const auto buttons = static_cast<int>(top->Content.Buttons.size());
    // With two buttons, 0 and 1 pass; -1 is refused, so a script cannot dismiss an overlay this
    // way.
    if (button < 0 || button >= buttons) {
        return "\"" + top->Content.Title + "\" has " + std::to_string(buttons) +
               (buttons == 1 ? " button" : " buttons") + ", numbered from 0";
    }
    return std::nullopt;
}

void HeadlessDialogs::Press(int button) {
    // This check also guarantees that Top is not null below.
    if (CannotPress(button)) {
        return;
    }
    _presenter.Answer(Top()->Id, button);
}

}  // namespace GlimmoApp
