#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/web/WebEvents.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/PicturePrefetcher.h"

namespace Engine {

class Presenter;
class WebAudioDevice;
class WebCanvas;
class WebContentFetcher;

struct WebOptions {
    // Where the page's package put the content, in the page's file system.
    std::filesystem::path ContentDir = "/content";
    std::vector<std::filesystem::path> MoreContentDirs{"/generated"};
    // Kept in the browser's storage, so it survives a reload.
    std::filesystem::path DataDir = "/data";
    // Names every content file served beside the page rather than packaged with it.
    std::filesystem::path ServedFiles = "/web/served-files.txt";
    uint64_t Seed = 0;
    std::string Device{};  // a device profile; empty for the default phone
    std::vector<std::shared_ptr<LogSink>> LogSinks{};
    std::string Selector = "#glimmo-canvas";
    bool Sound = true;
    int AudioBufferFrames = 2048;
    // The scene the game opens with: its pictures are read while the page starts.
    std::string FirstScene{};
};

// The page gives nothing to draw on (no canvas, no WebGL): what it said.
class PageUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs the engine in a web page, as the desktop driver does in a window: the device's screen
// letterboxed into the page's canvas, its pointers from the mouse and fingers, the sound's
// played frames as real time once the page's audio runs (the steady clock until then), content
// fetched from beside the page as it is first read, and one frame per animation frame of the
// browser, which the driver waits for without blocking the page. Main thread only; one driver
// per page.
class WebDriver final : private WebEventTarget, private PicturePrefetcher {
public:
    using PointerFilter = Input::PointerFilter;
    using Painter = std::function<void(DrawList&)>;
    using Action = std::function<void()>;

    // Throws PageUnavailable when there is nothing to draw on. Without Web Audio the game plays
    // silently (a warning says so).
    WebDriver(WebOptions options, Presenter& presenter);
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    Runtime& GetRuntime() { return *_runtime; }
    WebCanvas& Canvas() { return *_canvas; }
    // None when the page plays silently.
    WebAudioDevice* Sound() { return _sound.get(); }

    void SetPointerFilter(PointerFilter filter) {
        _runtime->GetInput().SetPointerFilter(std::move(filter));
    }
    void SetOverlayPainter(Painter painter) { _overlayPainter = std::move(painter); }
    void SetBackAction(Action action) { _backAction = std::move(action); }
    void SetTestPanelAction(Action action) { _testPanelAction = std::move(action); }
    // Runs once, right after the first frame is shown.
    void SetFirstShown(Action action) { _firstShown = std::move(action); }

    // One frame: the events that came since the last, the clock, the runtime's frame, the scene
    // and its overlays drawn, then the wait for the browser's next animation frame, in which the
    // page shows what was drawn. False once a quit was asked for.
    bool Frame();
    void RequestQuit() { _quit = true; }
    // Real time as the clock that drives the frames tells it, in seconds since the driver
    // started.
    double ClockNow();

private:
    void OpenCanvas();
    void TakeEvents();
    double NextDelta();
    void Draw();
    void Show();

    // WebEventTarget.
    void Pointer(const PointerEvent& event) override;
    void Back() override;
    void TestPanel() override;
    void Pause(bool paused) override;

    // PicturePrefetcher.
    void Prefetch(const PictureForecast& pictures) override;

    WebOptions _options;
    std::unique_ptr<WebAudioDevice> _sound;
    std::unique_ptr<Runtime> _runtime;
    std::unique_ptr<WebCanvas> _canvas;
    std::unique_ptr<WebEvents> _events;
    // What the page told between frames, handed to the game at the next one's start.
    std::vector<PointerEvent> _pointers;
    std::vector<bool> _pauses;
    std::chrono::steady_clock::time_point _start;
    bool _shownOnce = false;
    bool _quit = false;
    Painter _overlayPainter;
    Action _backAction;
    Action _testPanelAction;
    Action _firstShown;
};

}  // namespace Engine
