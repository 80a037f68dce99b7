/*
 * Runs the SDL driver frame by frame and ties its callbacks to the presenter, the test panel, the
 * screenshot plan and the log. Run only asks for frames; screenshots are saved from inside the
 * driver's after-draw callback, and the optional frame stats are noted once Frame returns. The
 * presenter and the runtime need each other, so the order in which they are made and destroyed
 * matters.
 */
#include "app/desktop/DesktopRunner.h"

#include <chrono>
#include <cmath>

#include "ads/testpanel/TestAdsPanel.h"
#include "app/session/ProcessStats.h"
#include "app/session/ScreenshotPlan.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/device/Device.h"

namespace GlimmoApp {

// Members are made in the order the header declares them: the presenter reads the profile from
// `options` before the driver moves them away, and its clock gives 0 until _runtime is set.
DesktopRunner::DesktopRunner(Engine::SdlOptions options)
    : _presenter([this] { return _runtime ? _runtime->GetTime().UnscaledTimeSinceStart() : 0.0; },
                 DesktopPresenter::ProfileDpi(options.ContentDir, options.Device)),
      _driver(std::make_unique<Engine::SdlDriver>(std::move(options), _presenter)),
      _dialogs(_presenter) {
    _runtime = &_driver->GetRuntime();
    ConnectDriver();
}

// The driver, and with it the runtime and its services, goes before the presenter they show
// overlays on.
DesktopRunner::~DesktopRunner() {
    // From here the presenter's clock reads 0 again, so an overlay call made while the services
    // shut down does not reach into a runtime that is being destroyed.
    _runtime = nullptr;
    _driver.reset();
}

void DesktopRunner::ConnectDriver() {
    _presenter.DrawOver(*_driver);
    _driver->SetAfterDraw([this](Engine::SdlWindow& window, double realTime) {
        SaveDueScreenshots(window, realTime);
    });
    _driver->SetBackAction([this] { Back(); });
    _driver->SetTestPanelAction([] { OrbAds::TestAdsPanel::Toggle(); });
    _driver->SetFirstShown([this] { NoteFirstFrame(); });
}

void DesktopRunner::Back() {
    if (OrbAds::TestAdsPanel::IsOpen()) {
        OrbAds::TestAdsPanel::Toggle();
        return;
    }
    if (_presenter.Back()) {
        return;
    }
    // A full-screen ad or a consent form does not go back, and the game does not end under
    // it, as on a phone.
    if (_presenter.HasModal()) {
        return;
    }
    _driver->RequestQuit();
}

void DesktopRunner::NoteFirstFrame() {
    const auto milliseconds = std::lround(SecondsSinceProcessStart() * 1000);
    _driver->GetRuntime().GetLog().Info("First frame after " + std::to_string(milliseconds) +
                                        " ms");
}

bool DesktopRunner::StartMixRecording(const std::filesystem::path& file) {
    return _driver->StartMixRecording(file);
}

void DesktopRunner::StopMixRecording() {
    _driver->StopMixRecording();
}

void DesktopRunner::TakeScreenshots(ScreenshotPlan& plan) {
    // The plan is kept by address, so it must outlive the frames drawn after this call.
    _plan = &plan;
}

void DesktopRunner::SaveDueScreenshots(Engine::SdlWindow& window, double realTime) {
    if (!_plan || !_plan->HasPending()) {
        return;
    }
    for (const Screenshot& shot : _plan->TakeDue(realTime)) {
        ScreenshotPlan::MakeFolderFor(shot);
        if (window.SaveFrame(shot.File)) {
            ScreenshotPlan::LogSaved(shot, realTime, _driver->GetRuntime().GetLog());
        }
    }
}

void DesktopRunner::Run(const std::function<bool()>& keepGoing) {
    // Frame returns right after the frame is shown.
    auto shown = [this] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        _frameStats.Shown(std::chrono::duration<double>(now).count(), FrameStats::RealtimeNowNs());
    };
    for (bool goOn = true; goOn;) {
        // At least one frame runs. The last one is still counted in the stats, and keepGoing is
        // not asked once Frame has said to stop.
        goOn = _driver->Frame();
        if (_frameStatsFile) {
            shown();
        }
        goOn = goOn && keepGoing();
    }
    WriteFrameStats();
}

void DesktopRunner::WriteFrameStats() {
    if (!_frameStatsFile) {
        return;
    }
    Engine::Logger& log = _driver->GetRuntime().GetLog();
    std::string error;
    // A failed write is logged and nothing more; Run still ends normally.
    if (!_frameStats.Write(*_frameStatsFile, error)) {
        log.Error("Cannot write the frame stats: " + error);
        return;
    }
    log.Info("Frame stats written to " + _frameStatsFile->string());
}

}  // namespace GlimmoApp
