#pragma once

#include "app/desktop/DesktopPresenter.h"
#include "app/script/DialogAnswerer.h"

namespace GlimmoApp {

// Presses the buttons of the dialogs, messages and consent forms the desktop presenter shows,
// for a script, as a click on the button would.
class DesktopDialogs final : public DialogAnswerer {
public:
    explicit DesktopDialogs(DesktopPresenter& presenter) : _presenter(presenter) {}

    std::optional<std::string> CannotPress(int button) const override;
    void Press(int button) override;

private:
    DesktopPresenter& _presenter;
};

}  // namespace GlimmoApp
