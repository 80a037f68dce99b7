#pragma once

#include <optional>
#include <vector>

#include "app/cli/Options.h"

namespace Engine {
class Logger;
}

namespace GlimmoApp {

// The screenshots a session was asked for, in time order, each handed out once: on the first
// frame whose real time has reached it.
class ScreenshotPlan {
public:
    explicit ScreenshotPlan(std::vector<Screenshot> shots);

    // Takes off the plan every shot due at this real time, earliest first.
    std::vector<Screenshot> TakeDue(double realTime);
    bool HasPending() const { return !_pending.empty(); }
    const std::vector<Screenshot>& Pending() const { return _pending; }
    // When the last one is due; none without screenshots.
    std::optional<double> LastTime() const;

    // Makes the folder the shot goes into; what fails shows when the file is written.
    static void MakeFolderFor(const Screenshot& shot);
    // The info line for a shot saved from the frame at `frameTime`.
    static void LogSaved(const Screenshot& shot, double frameTime, Engine::Logger& log);
    // A warning for each shot never taken because the session ended at `endTime` first.
    void WarnNotTaken(double endTime, Engine::Logger& log) const;

private:
    std::vector<Screenshot> _pending;
};

}  // namespace GlimmoApp
