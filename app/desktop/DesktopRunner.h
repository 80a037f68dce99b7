#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/desktop/DesktopDialogs.h"
#include "app/desktop/DesktopPresenter.h"
#include "app/desktop/FrameStats.h"
#include "app/session/Runner.h"
#include "engine/backend/sdl/SdlDriver.h"

namespace GlimmoApp {

// Runs the game in a desktop window with sound, in real time: the overlays drawn over the
// game and answered with the mouse or a finger, the keys a player expects, the frames the
// session asks for saved as they are drawn.
class DesktopRunner final : public Runner {
public:
    // Throws Engine::WindowUnavailable when no window can be opened.
    explicit DesktopRunner(Engine::SdlOptions options);
    ~DesktopRunner() override;

    Engine::Runtime& GetRuntime() override { return _driver->GetRuntime(); }
    DialogAnswerer& Dialogs() override { return _dialogs; }
    bool StartMixRecording(const std::filesystem::path& file) override;
    void StopMixRecording() override;
    void TakeScreenshots(ScreenshotPlan& plan) override;
    void Run(const std::function<bool()>& keepGoing) override;

    // At the end of Run, writes how the frames went (FrameStats) as JSON to `file`.
    void WriteFrameStatsTo(std::filesystem::path file) { _frameStatsFile = std::move(file); }

    Engine::SdlDriver& Driver() { return *_driver; }
    DesktopPresenter& Presenter() { return _presenter; }

private:
    void ConnectDriver();
    // Escape: the test panel first, then the top dialog, else the game ends.
    void Back();
    void SaveDueScreenshots(Engine::SdlWindow& window, double realTime);
    void NoteFirstFrame();
    void WriteFrameStats();

    // Set once the driver is made; the presenter's clock reads it.
    Engine::Runtime* _runtime = nullptr;
    // The presenter outlives the runtime, whose services may close overlays as they go.
    DesktopPresenter _presenter;
    std::unique_ptr<Engine::SdlDriver> _driver;
    DesktopDialogs _dialogs;
    ScreenshotPlan* _plan = nullptr;
    std::optional<std::filesystem::path> _frameStatsFile;
    FrameStats _frameStats;
};

}  // namespace GlimmoApp
