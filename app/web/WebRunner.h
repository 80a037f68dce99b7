#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/desktop/DesktopDialogs.h"
#include "app/desktop/DesktopPresenter.h"
#include "app/session/Runner.h"
#include "app/web/PageHooks.h"
#include "engine/backend/web/WebDriver.h"

namespace GlimmoApp {

// Runs the game in the web page, as the desktop runner does in a window: the same overlays drawn
// over the game and answered with the pointer, the back key, the test panel, and the page's own
// hooks for whoever drives it (a browser test). Frames wait on the browser's animation frames;
// there is no file to record the mix to or save a screenshot in.
class WebRunner final : public Runner {
public:
    // Throws Engine::PageUnavailable when the page gives nothing to draw on.
    explicit WebRunner(Engine::WebOptions options);
    ~WebRunner() override;

    Engine::Runtime& GetRuntime() override { return _driver->GetRuntime(); }
    DialogAnswerer& Dialogs() override { return _dialogs; }
    bool StartMixRecording(const std::filesystem::path& file) override;
    void StopMixRecording() override {}
    void TakeScreenshots(ScreenshotPlan& plan) override;
    void Run(const std::function<bool()>& keepGoing) override;

private:
    void ConnectDriver();
    // Escape: the test panel first, then the top dialog; a page is not quit by a key.
    void Back();
    void NoteFirstFrame();

    Engine::Runtime* _runtime = nullptr;
    // The presenter outlives the runtime, whose services may close overlays as they go.
    DesktopPresenter _presenter;
    std::unique_ptr<Engine::WebDriver> _driver;
    DesktopDialogs _dialogs;
    std::unique_ptr<PageHooks> _hooks;
};

}  // namespace GlimmoApp
