/*
 * Holds the wanted shots sorted by time and hands them out from the front as frames reach them.
 * Finding the due ones and the last time both rely on that order. What is still on the list when
 * the session ends was never reached, and is warned about.
 */
#include "app/session/ScreenshotPlan.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace GlimmoApp {

namespace {

// Frame times are sums of deltas; a hair of slack takes a shot on the frame that reaches it,
// as the stop rule ends a run there.
constexpr double ShotSlack = 1e-9;

std::string PreciseSecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

}  // namespace

ScreenshotPlan::ScreenshotPlan(std::vector<Screenshot> shots) : _pending(std::move(shots)) {
    // Shots asked for at the same time keep the order they were given in.
    std::stable_sort(_pending.begin(), _pending.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.Time < b.Time; });
}

std::vector<Screenshot> ScreenshotPlan::TakeDue(double realTime) {
    // The first shot not yet due ends the range: of 0.5, 1 and 2, a frame at 1.2 takes the first
    // two together.
    auto due = std::find_if(_pending.begin(), _pending.end(), [realTime](const Screenshot& shot) {
        return shot.Time > realTime + ShotSlack;
    });
    std::vector<Screenshot> taken(_pending.begin(), due);
    _pending.erase(_pending.begin(), due);
    return taken;
}

std::optional<double> ScreenshotPlan::LastTime() const {
    if (_pending.empty()) {
        return std::nullopt;
    }
    return _pending.back().Time;
}

void ScreenshotPlan::MakeFolderFor(const Screenshot& shot) {
    // A bare file name has an empty parent and needs no folder.
    const std::filesystem::path folder = shot.File.parent_path();
    std::error_code ignored;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }
}

void ScreenshotPlan::LogSaved(const Screenshot& shot, double frameTime, Engine::Logger& log) {
    log.Info("Screenshot " + shot.File.string() + " saved: the frame at " +
             PreciseSecondsText(frameTime) + " (asked for " + PreciseSecondsText(shot.Time) + ")");
}

void ScreenshotPlan::WarnNotTaken(double endTime, Engine::Logger& log) const {
    for (const Screenshot& shot : _pending) {
        log.Warning("Screenshot " + shot.File.string() + " at " + PreciseSecondsText(shot.Time) +
                    " not taken: the session ended at " + PreciseSecondsText(endTime));
    }
}

}  // namespace GlimmoApp
