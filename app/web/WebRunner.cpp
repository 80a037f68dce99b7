/*
 * Drives the game frame by frame in the page, joining the web driver, the overlay presenter and
 * the page hooks. The constructor wires the driver's callbacks to this object and makes the hooks
 * last; Run then loops until the driver or the caller ends it.
 */
#include "app/web/WebRunner.h"

#include <cmath>
#include <string>

#include "ads/testpanel/TestAdsPanel.h"
#include "app/session/ProcessStats.h"
#include "engine/device/Device.h"

namespace GlimmoApp {

// The clock gives 0 until _runtime is set in the body. The presenter is declared before the
// driver, so ProfileDpi reads the options before they are moved away.
WebRunner::WebRunner(Engine::WebOptions options)
    : _presenter([this] { return _runtime ? _runtime->GetTime().UnscaledTimeSinceStart() : 0.0; },
                 DesktopPresenter::ProfileDpi(options.ContentDir, options.Device)),
      _driver(std::make_unique<Engine::WebDriver>(std::move(options), _presenter)),
      _dialogs(_presenter) {
    _runtime = &_driver->GetRuntime();
    ConnectDriver();
    _hooks = std::make_unique<PageHooks>(*_driver);
}

// The hooks and the driver, with the runtime and its services, go before the presenter.
WebRunner::~WebRunner() {
    _hooks.reset();
    // Puts the presenter's clock back to 0, so it cannot reach into a runtime that is being
    // destroyed.
    _runtime = nullptr;
    _driver.reset();
}

void WebRunner::ConnectDriver() {
    _presenter.DrawOver(*_driver);
    _driver->SetBackAction([this] { Back(); });
    _driver->SetTestPanelAction([] { OrbAds::TestAdsPanel::Toggle(); });
    _driver->SetFirstShown([this] { NoteFirstFrame(); });
}

void WebRunner::Back() {
    if (OrbAds::TestAdsPanel::IsOpen()) {
        OrbAds::TestAdsPanel::Toggle();
        return;
    }
    _presenter.Back();
}

// Needs _hooks, which is made after this callback is registered, so no frame may be shown before
// the constructor ends.
void WebRunner::NoteFirstFrame() {
    _hooks->FirstFrameShown();
    const auto milliseconds = std::lround(SecondsSinceProcessStart() * 1000);
    _driver->GetRuntime().GetLog().Info("First frame after " + std::to_string(milliseconds) +
                                        " ms");
}

bool WebRunner::StartMixRecording(const std::filesystem::path&) {
    _driver->GetRuntime().GetLog().Error("The page cannot record the mix to a file");
    return false;
}

void WebRunner::TakeScreenshots(ScreenshotPlan&) {
    _driver->GetRuntime().GetLog().Warning(
        "The page saves no screenshots; the browser's own tools take them");
}

void WebRunner::Run(const std::function<bool()>& keepGoing) {
    for (bool goOn = true; goOn;) {
        // When Frame returns false, keepGoing is not asked; otherwise it is asked after the frame.
        goOn = _driver->Frame() && keepGoing();
    }
}

}  // namespace GlimmoApp
