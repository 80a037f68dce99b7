#pragma once

#include <filesystem>
#include <functional>

namespace Engine {
class Runtime;
}

namespace GlimmoApp {

class DialogAnswerer;
class ScreenshotPlan;

// What drives the engine for a session: its backend (a desktop window or headless), its
// presenter's buttons for scripts, its mix recording, its screenshots and its frame loop.
class Runner {
public:
    virtual ~Runner() = default;

    virtual Engine::Runtime& GetRuntime() = 0;
    virtual DialogAnswerer& Dialogs() = 0;

    // Records everything the mixer plays to a WAV file from the next frame on; false (logged)
    // when the file cannot be written.
    virtual bool StartMixRecording(const std::filesystem::path& file) = 0;
    // Completes the file.
    virtual void StopMixRecording() = 0;

    // From the next frame on, saves each frame the plan has due as a PNG file at the device's
    // size, overlays included; the plan must outlive the runs.
    virtual void TakeScreenshots(ScreenshotPlan& plan) = 0;

    // Runs frames until `keepGoing`, asked after every frame, says to stop.
    virtual void Run(const std::function<bool()>& keepGoing) = 0;
};

}  // namespace GlimmoApp
