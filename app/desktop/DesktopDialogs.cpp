/*
 * Maps a script's button number onto the topmost dialog or form, which is asked of the presenter
 * afresh on each call.
 */
#include "app/desktop/DesktopDialogs.h"

namespace GlimmoApp {

std::optional<std::string> DesktopDialogs::CannotPress(int button) const {
    const std::optional<DesktopPresenter::Answerable> top = _presenter.TopAnswerable();
    if (!top) {
        return "no dialog or consent form is open";
    }
    const auto buttons = static_cast<int>(top->Content->Buttons.size());
    if (button < 0 || button >= buttons) {
        return "\"" + top->Content->Title + "\" has " + std::to_string(buttons) +
               (buttons == 1 ? " button" : " buttons") + ", numbered from 0";
    }
    return std::nullopt;
}

void DesktopDialogs::Press(int button) {
    // A press that cannot act is dropped silently; passing this check also means TopAnswerable has
    // a value to dereference.
    if (CannotPress(button)) {
        return;
    }
    _presenter.Answer(_presenter.TopAnswerable()->Id, button);
}

}  // namespace GlimmoApp
