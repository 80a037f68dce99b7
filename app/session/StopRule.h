#pragma once

#include <optional>

#include "app/cli/Options.h"

namespace GlimmoApp {

// When a session ends, asked after every frame: at once on a script's "quit" or an interrupt;
// once --seconds of unscaled time have passed; and, at full speed with neither, 5 s after the
// script's last command, or without a script right after the last screenshot (5 s after the
// start without either). A realtime run otherwise goes on. A run that ends by itself lasts at
// least until its last screenshot is due.
class StopRule {
public:
    static constexpr double IdleAfterScript = 5.0;

    StopRule(const Options& options, std::optional<double> lastCommandTime);

    bool ShouldStop(double unscaledTime, bool quitRequested, bool interrupted) const;
    // The time at which the run ends by itself, if it does.
    std::optional<double> EndTime() const { return _end; }

private:
    std::optional<double> _end;
};

}  // namespace GlimmoApp
