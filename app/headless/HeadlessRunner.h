#pragma once

#include <memory>

#include "app/cli/Options.h"
#include "app/headless/HeadlessDialogs.h"
#include "app/headless/HeadlessScreenshots.h"
#include "app/session/Runner.h"
#include "engine/backend/headless/HeadlessDriver.h"

namespace GlimmoApp {

// Runs the engine with no window and no sound device: frames of a fixed simulated delta, as
// fast as they go or paced by the wall clock, the mix rendered offline in step with them, and
// a frame drawn in software only when a screenshot is due.
class HeadlessRunner final : public Runner {
public:
    HeadlessRunner(Engine::HeadlessOptions options, Speed pace);

    Engine::Runtime& GetRuntime() override { return _driver.GetRuntime(); }
    DialogAnswerer& Dialogs() override { return _dialogs; }
    bool StartMixRecording(const std::filesystem::path& file) override;
    void StopMixRecording() override;
    void TakeScreenshots(ScreenshotPlan& plan) override;
    void Run(const std::function<bool()>& keepGoing) override;

    Engine::HeadlessDriver& Driver() { return _driver; }

private:
    void SaveDueScreenshots();

    Engine::HeadlessDriver _driver;
    HeadlessDialogs _dialogs;
    Speed _pace;
    double _delta;
    ScreenshotPlan* _plan = nullptr;
    std::unique_ptr<HeadlessScreenshots> _screenshots;
};

}  // namespace GlimmoApp
