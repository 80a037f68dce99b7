#include "app/session/StopRule.h"

#include <algorithm>

namespace GlimmoApp {

namespace {
// Frame times are sums of deltas; a hair of slack ends the run on the frame that reaches it.
constexpr double EndSlack = 1e-9;

std::optional<double> LastScreenshot(const Options& options) {
    std::optional<double> last;
    for (const Screenshot& shot : options.Screenshots) {
        last = std::max(last.value_or(shot.Time), shot.Time);
    }
    return last;
}

}  // namespace

StopRule::StopRule(const Options& options, std::optional<double> lastCommandTime) {
    const std::optional<double> lastShot = LastScreenshot(options);
    if (options.Seconds) {
        _end = *options.Seconds;
    } else if (options.Pace == Speed::Max) {
        _end = lastCommandTime ? *lastCommandTime + IdleAfterScript
                               : lastShot.value_or(IdleAfterScript);
    }
    if (_end && lastShot) {
        _end = std::max(*_end, *lastShot);
    }
}

bool StopRule::ShouldStop(double unscaledTime, bool quitRequested, bool interrupted) const {
    return quitRequested || interrupted || (_end && unscaledTime >= *_end - EndSlack);
}

}  // namespace GlimmoApp
