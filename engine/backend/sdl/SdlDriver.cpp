#include "engine/backend/sdl/SdlDriver.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavWriter.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/SystemLibraryScope.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/SceneDrawList.h"

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

// A longer frame (a stall, a window being dragged) moves time on by this much at most, so the
// game never leaps; the clock it lags is caught up over the next frames.
constexpr double MostDelta = 0.25;

// Passes the window's lines on to the runtime's log once the window is open; while it opens,
// what goes wrong is kept for the one line that says why there is no window.
class ForwardLogSink final : public LogSink {
public:
    explicit ForwardLogSink(Logger& to) : _to(to) {}
    void Write(LogLevel level, std::string_view text) override { _to.Write(level, text); }

private:
    Logger& _to;
};

std::string Joined(const CaptureLogSink& capture) {
    std::string text;
    for (const CaptureLogSink::Line& line : capture.Lines()) {
        text += (text.empty() ? "" : "; ") + line.Text;
    }
    return text;
}

// With no display that answers, SDL falls back to video drivers that draw into memory only:
// a window nobody sees. Only a user who names one of them (SDL_VIDEODRIVER) gets it.
std::string InvisibleVideoDriver() {
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current != nullptr ? current : "";
    if (driver != "offscreen" && driver != "dummy") {
        return {};
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && std::string(asked).find(driver) != std::string::npos) {
        return {};
    }
    return driver;
}

}  // namespace

struct SdlDriver::Subsystems {
    uint32_t Started = 0;
    ~Subsystems() {
        if (Started != 0) {
            SDL_QuitSubSystem(Started);
        }
    }
};

SdlDriver::SdlDriver(SdlOptions options, Presenter& presenter)
    : _options(std::move(options)), _subsystems(std::make_unique<Subsystems>()) {
    RuntimeOptions runtimeOptions;
    runtimeOptions.ContentDir = _options.ContentDir;
    runtimeOptions.MoreContentDirs = _options.MoreContentDirs;
    runtimeOptions.DataDir = _options.DataDir;
    runtimeOptions.Seed = _options.Seed;
    runtimeOptions.LogToStderr = false;
    runtimeOptions.Device = _options.Device;
    runtimeOptions.AudioRate = _options.AudioRate;
    runtimeOptions.LogSinks = _options.LogSinks;
    _runtime = std::make_unique<Runtime>(runtimeOptions, presenter);

    StartEvents();
    // The sound device opens on a worker while the window opens, the two slowest steps to the
    // first frame; it is attached before the first frame, whose clock it is.
    SdlAudioDevice::Opening sound;
    if (_options.Sound) {
        sound = SdlAudioDevice::BeginOpen(_runtime->GetAudio(), _runtime->GetLog(),
                                          _options.AudioBufferFrames);
    }
    OpenWindow();
    if (_options.Sound) {
        _sound = SdlAudioDevice::FinishOpen(std::move(sound));
    } else {
        _runtime->GetLog().Info("Sound is off: playing silently");
    }
    _runtime->Scenes().SetPicturePrefetcher(this);
    _start = Clock::now();
    _lastShown = _start;
}

// The sound device stops before the window and the runtime whose mixer it pulls.
SdlDriver::~SdlDriver() {
    _runtime->Scenes().SetPicturePrefetcher(nullptr);
    _sound.reset();
    _window.reset();
}

void SdlDriver::StartEvents() {
    // The session ends on Ctrl-C itself, at a frame's end, so its files are complete.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Fingers arrive as finger events; mouse events made up from them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL connects to D-Bus here, which keeps a buffer for the process's life.
    [[maybe_unused]] const SystemLibraryScope systemLibraries;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        throw WindowUnavailable(std::string("SDL's events cannot start: ") + SDL_GetError());
    }
    _subsystems->Started |= SDL_INIT_EVENTS;
    // Video starts here, before the sound device opens on a worker: SDL's hints and subsystem
    // counts, which starting a subsystem changes, are not guarded against another thread.
    PreferDisplayDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw WindowUnavailable(std::string("SDL's video cannot start: ") + SDL_GetError());
    }
    _subsystems->Started |= SDL_INIT_VIDEO;
    // Held until the driver goes: stopping SDL's audio waits out its device-watching thread's
    // sleep (up to 100 ms), which a device that fails to open would otherwise add to the start.
    // Without it the device's own start reports why.
    if (_options.Sound && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        _subsystems->Started |= SDL_INIT_AUDIO;
    }
}

void SdlDriver::OpenWindow() {
    auto capture = std::make_shared<CaptureLogSink>();
    _windowLog.AddSink(capture);
    SdlWindow::Options window;
    window.Title = _options.Title;
    window.DeviceWidth = _runtime->GetDevice().ScreenWidth();
    window.DeviceHeight = _runtime->GetDevice().ScreenHeight();
    window.WindowWidth = _options.WindowWidth;
    window.WindowHeight = _options.WindowHeight;
    window.VSync = _options.VSync;
    window.Fullscreen = _options.Fullscreen;
    if (!_options.FirstScene.empty()) {
        window.FirstPictures = _runtime->Scenes().PicturesNamedIn(_options.FirstScene);
    }
    _window = SdlWindow::Open(window, _windowLog);
    _windowLog.RemoveSink(capture);
    if (!_window) {
        const std::string reason = Joined(*capture);
        throw WindowUnavailable(reason.empty() ? std::string(SDL_GetError()) : reason);
    }
    if (std::string invisible = InvisibleVideoDriver(); !invisible.empty()) {
        _window.reset();
        throw WindowUnavailable("no display answered; SDL fell back to its \"" + invisible +
                                "\" video driver, which shows nothing");
    }
    for (const CaptureLogSink::Line& line : capture->Lines()) {
        _runtime->GetLog().Write(line.Level, line.Text);
    }
    _windowLog.AddSink(std::make_shared<ForwardLogSink>(_runtime->GetLog()));
    _runtime->GetLog().Info("Window open: " + std::to_string(window.DeviceWidth) + "x" +
                            std::to_string(window.DeviceHeight) + " drawn with " +
                            _window->RendererName());
    _minFrame = MinimumFrameTime();
}

// SDL tries every video driver it has until one opens: with a display that does not answer it
// would try the others (and their libraries complain on standard error) and end in one that
// draws into memory. Only the drivers of the displays the environment names are tried, unless
// the user chose with SDL_VIDEODRIVER, which always wins over this hint.
void SdlDriver::PreferDisplayDrivers() {
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* x11 = SDL_getenv("DISPLAY");
    const bool hasWayland = wayland != nullptr && *wayland != 0;
    const bool hasX11 = x11 != nullptr && *x11 != 0;
    if (hasWayland || hasX11) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER,
                    hasX11 ? (hasWayland ? "x11,wayland" : "x11") : "wayland");
    }
}

// A window whose vsync does not wait (hidden, minimised, some drivers) would spin: frames
// never come faster than the display refreshes.
std::chrono::nanoseconds SdlDriver::MinimumFrameTime() const {
    int refresh = 60;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
        refresh = mode.refresh_rate;
    }
    // A little under the refresh period, so it never holds back a frame vsync has paced.
    return std::chrono::nanoseconds(static_cast<int64_t>(0.95e9 / refresh));
}

double SdlDriver::ClockNow() {
    if (_sound) {
        return _sound->Now();
    }
    return std::chrono::duration<double>(Clock::now() - _start).count();
}

bool SdlDriver::Frame() {
    _runtime->MakeCurrent();
    PollEvents();
    _runtime->Frame(NextDelta());
    Draw();
    if (_sound && _recordingFromDevice) {
        _sound->DrainRecording();
    }
    Show();
    return !_quit;
}

void SdlDriver::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        _events.Handle(event, _window->CurrentLetterbox(), *this);
    }
}

double SdlDriver::NextDelta() {
    const double behind = ClockNow() - _runtime->GetTime().UnscaledTimeSinceStart();
    return std::clamp(behind, 0.0, MostDelta);
}

void SdlDriver::Draw() {
    DrawList list = BuildSceneDrawList(_runtime->GetWorld(), _runtime->GetDevice());
    if (_overlayPainter) {
        _overlayPainter(list);
    }
    _window->Draw(list);
    if (_afterDraw) {
        _afterDraw(*_window, _runtime->GetTime().UnscaledTimeSinceStart());
    }
}

void SdlDriver::Show() {
    _window->Present();
    const Clock::time_point earliest = _lastShown + _minFrame;
    if (Clock::now() < earliest) {
        std::this_thread::sleep_until(earliest);
    }
    _lastShown = Clock::now();
    if (!_shownOnce) {
        _shownOnce = true;
        if (_firstShown) {
            _firstShown();
        }
    }
}

void SdlDriver::Pointer(const PointerEvent& event) {
    _runtime->GetInput().PushPointerEvent(event);
}

void SdlDriver::Back() {
    _runtime->MainThread().Post([this] {
        if (_backAction) {
            _backAction();
        } else {
            _quit = true;
        }
    });
}

void SdlDriver::ToggleFullscreen() {
    _window->ToggleFullscreen();
}

void SdlDriver::TestPanel() {
    if (_testPanelAction) {
        _runtime->MainThread().Post([this] { _testPanelAction(); });
    }
}

void SdlDriver::Quit() {
    _quit = true;
}

void SdlDriver::Pause(bool paused) {
    _runtime->SendApplicationPause(paused);
}

void SdlDriver::Exposed() {
    _window->Exposed();
}

void SdlDriver::Prefetch(const PictureForecast& pictures) {
    _window->Prefetch(pictures);
}

bool SdlDriver::StartMixRecording(const std::filesystem::path& file) {
    AudioSystem& audio = _runtime->GetAudio();
    auto writer = std::make_shared<WavWriter>(file, audio.Rate());
    if (!writer->IsOpen()) {
        _runtime->GetLog().Error("Cannot record the mix: " + writer->Error());
        return false;
    }
    if (_sound) {
        _recordingFromDevice = _sound->StartRecording(std::move(writer));
        return _recordingFromDevice;
    }
    return audio.StartOfflineRendering(std::move(writer));
}

void SdlDriver::StopMixRecording() {
    if (_recordingFromDevice) {
        _sound->StopRecording();
        _recordingFromDevice = false;
    } else {
        _runtime->GetAudio().StopOfflineRendering();
    }
}

}  // namespace Engine
