#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlEvents.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/PicturePrefetcher.h"

namespace Engine {

class Presenter;
class SdlAudioDevice;
class SdlWindow;

struct SdlOptions {
    std::filesystem::path ContentDir;
    std::filesystem::path DataDir;
    uint64_t Seed = 0;
    std::string Device{};  // a device profile; empty for the default phone
    int AudioRate = 48000;
    // Searched after ContentDir (generated content).
    std::vector<std::filesystem::path> MoreContentDirs{};
    // Added to the runtime's log before it reads its files and the window and the sound device
    // open, so what they report reaches whoever listens.
    std::vector<std::shared_ptr<LogSink>> LogSinks{};

    std::string Title = "Glimmo Encore";
    bool VSync = true;
    bool Fullscreen = false;
    // The window's first size; 0 fits it to the desktop.
    int WindowWidth = 0;
    int WindowHeight = 0;
    // Without sound the steady clock drives time.
    bool Sound = true;
    int AudioBufferFrames = 1024;
    // The scene the game opens with: its pictures are read while the window opens.
    std::string FirstScene{};
};

// No window could be opened (no display, no renderer): what SDL said.
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs the engine in a desktop window with real sound, as a phone would run it: the device's
// screen letterboxed into the window, mouse and fingers as the engine's pointers, the sound
// device's clock as real time. Like the headless driver it owns a runtime made with the
// caller's presenter. Main thread only; one driver at a time (SDL's events are process-wide).
class SdlDriver final : private SdlEventTarget, private PicturePrefetcher {
public:
    // True when the pointer event is taken (by an overlay) and must not reach the game.
    using PointerFilter = Input::PointerFilter;
    using Painter = std::function<void(DrawList&)>;
    // The frame is drawn, not yet shown: `realTime` is the runtime's real time of the frame.
    using AfterDraw = std::function<void(SdlWindow&, double realTime)>;
    using Action = std::function<void()>;

    // Throws WindowUnavailable when no window can be opened. A missing sound device is only a
    // warning: the game then plays silently.
    SdlDriver(SdlOptions options, Presenter& presenter);
    ~SdlDriver();
    SdlDriver(const SdlDriver&) = delete;
    SdlDriver& operator=(const SdlDriver&) = delete;

    Runtime& GetRuntime() { return *_runtime; }
    SdlWindow& Window() { return *_window; }
    bool HasSound() const { return _sound != nullptr; }

    // Every pointer event the game is given passes it: the window's and a script's alike.
    void SetPointerFilter(PointerFilter filter) {
        _runtime->GetInput().SetPointerFilter(std::move(filter));
    }
    void SetOverlayPainter(Painter painter) { _overlayPainter = std::move(painter); }
    void SetAfterDraw(AfterDraw afterDraw) { _afterDraw = std::move(afterDraw); }
    // The keys' actions; each runs inside the next frame, after its clocks, like a script's
    // command. Without a back action the back key quits.
    void SetBackAction(Action action) { _backAction = std::move(action); }
    void SetTestPanelAction(Action action) { _testPanelAction = std::move(action); }
    // Runs once, right after the first frame is shown.
    void SetFirstShown(Action action) { _firstShown = std::move(action); }

    // One frame: events, the clock, the runtime's frame, the scene and its overlays drawn, the
    // after-draw hook, the recording drained, the frame shown (paced by vsync). False once the
    // window was closed or a quit was asked for.
    bool Frame();
    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }
    // Real time as the clock that drives the frames tells it (the sound device's, or the steady
    // clock without one), in seconds since the driver started.
    double ClockNow();

    // Records the mix to a 16-bit stereo WAV file from the next frame on: what the sound device
    // plays, or, without one, the mix rendered offline in step with the frames. False (logged)
    // when the file cannot be written.
    bool StartMixRecording(const std::filesystem::path& file);
    void StopMixRecording();

private:
    struct Subsystems;

    void StartEvents();
    void PreferDisplayDrivers();
    void OpenWindow();
    std::chrono::nanoseconds MinimumFrameTime() const;
    void PollEvents();
    double NextDelta();
    void Draw();
    void Show();

    // SdlEventTarget.
    void Pointer(const PointerEvent& event) override;
    void Back() override;
    void ToggleFullscreen() override;
    void TestPanel() override;
    void Quit() override;
    void Pause(bool paused) override;
    void Exposed() override;

    // PicturePrefetcher: the next scene's pictures are read ahead by the window's canvas.
    void Prefetch(const PictureForecast& pictures) override;

    SdlOptions _options;
    std::unique_ptr<Runtime> _runtime;
    std::unique_ptr<Subsystems> _subsystems;
    // The window's own log: what it says goes to the runtime's once it is open.
    Logger _windowLog;
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<SdlAudioDevice> _sound;
    SdlEvents _events;
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _lastShown;
    std::chrono::nanoseconds _minFrame{0};
    bool _shownOnce = false;
    bool _quit = false;
    bool _recordingFromDevice = false;
    Painter _overlayPainter;
    AfterDraw _afterDraw;
    Action _backAction;
    Action _testPanelAction;
    Action _firstShown;
};

}  // namespace Engine
