#include "app/headless/HeadlessRunner.h"

#include <chrono>
#include <thread>

#include "app/session/ScreenshotPlan.h"
#include "engine/input/Input.h"

namespace GlimmoApp {

namespace {

using Clock = std::chrono::steady_clock;

// Further behind the wall clock than this (a stalled machine), a realtime run takes the lag
// as lost rather than racing through the frames it missed.
constexpr std::chrono::milliseconds MostLag{250};

}  // namespace

HeadlessRunner::HeadlessRunner(Engine::HeadlessOptions options, Speed pace)
    : _driver(options), _dialogs(_driver.Presenter()), _pace(pace), _delta(options.FrameDelta) {
    // As in the window: a script's finger under a full-screen ad, a form or a dialog touches
    // the overlay, never the game.
    _driver.GetRuntime().GetInput().SetPointerFilter(
        [this](const Engine::PointerEvent&) { return _driver.Presenter().HasModal(); });
}

bool HeadlessRunner::StartMixRecording(const std::filesystem::path& file) {
    return _driver.RecordMix(file);
}

void HeadlessRunner::StopMixRecording() {
    _driver.StopRecordingMix();
}

void HeadlessRunner::TakeScreenshots(ScreenshotPlan& plan) {
    _plan = &plan;
    if (!_screenshots) {
        _screenshots = std::make_unique<HeadlessScreenshots>(_driver);
    }
}

// Nothing is drawn on the other frames: a headless run pays for pictures only when asked.
void HeadlessRunner::SaveDueScreenshots() {
    if (!_plan || !_plan->HasPending()) {
        return;
    }
    _screenshots->NoteOverlays();
    Engine::Runtime& runtime = _driver.GetRuntime();
    const double now = runtime.GetTime().UnscaledTimeSinceStart();
    for (const Screenshot& shot : _plan->TakeDue(now)) {
        ScreenshotPlan::MakeFolderFor(shot);
        if (_screenshots->Save(shot.File)) {
            ScreenshotPlan::LogSaved(shot, now, runtime.GetLog());
        }
    }
}

void HeadlessRunner::Run(const std::function<bool()>& keepGoing) {
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_delta));
    Clock::time_point due = Clock::now();
    // A session hears its log and trace through its own sinks (standard error, --trace); the
    // driver's copies would only grow over a long run.
    _driver.StopKeepingRecords();
    do {
        if (_pace == Speed::Realtime) {
            due += frame;
            const Clock::time_point now = Clock::now();
            if (now - due > MostLag) {
                due = now;
            }
            std::this_thread::sleep_until(due);
        }
        _driver.Step();
        SaveDueScreenshots();
    } while (keepGoing());
}

}  // namespace GlimmoApp
