#include "app/session/StopRule.h"

namespace GlimmoApp {

namespace {
// Frame times are sums of deltas; a hair of slack ends the run on the frame that reaches it.
constexpr double Slack = 1e-9;
}  // namespace

StopRule::StopRule(const Options& options, std::optional<double> lastCommandTime) {
    if (options.Seconds) {
        _end = *options.Seconds;
    } else if (options.Pace == Speed::Max) {
        _end = lastCommandTime.value_or(0) + IdleAfterScript;
    }
}

bool StopRule::ShouldStop(double unscaledTime, bool quitRequested, bool interrupted) const {
    return quitRequested || interrupted || (_end && unscaledTime >= *_end - Slack);
}

}  // namespace GlimmoApp
