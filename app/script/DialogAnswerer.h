#pragma once

#include <optional>
#include <string>

namespace GlimmoApp {

// The hand that presses a button of what the platform shows over the game: the open dialog,
// message or consent form. Each runner answers through its own presenter.
class DialogAnswerer {
public:
    virtual ~DialogAnswerer() = default;
    // Why button `button` (0 first) of the topmost open dialog, message or consent form cannot
    // be pressed, or none when it can.
    virtual std::optional<std::string> CannotPress(int button) const = 0;
    // Presses it; does nothing when it cannot be pressed.
    virtual void Press(int button) = 0;
};

}  // namespace GlimmoApp
