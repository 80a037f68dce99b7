/*
 * Runs the engine in step with the browser. The constructor opens the sound, builds the runtime at
 * its rate, then opens the canvas and its events, each step using what an earlier one made.
 * Between frames the page's pointers and pauses are queued, while back and test panel actions are
 * posted to the runtime's main thread. Frame hands the queues over, steps the runtime by how far
 * the clock is ahead of it, draws the scene and waits for the browser.
 */
#include "engine/backend/web/WebDriver.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/web/FetchTransport.h"
#include "engine/backend/web/WebAudioDevice.h"
#include "engine/backend/web/WebCanvas.h"
#include "engine/backend/web/WebContentFetcher.h"
#include "engine/backend/web/WebUrlOpener.h"
#include "engine/content/Resources.h"
#include "engine/device/Device.h"
#include "engine/render/SceneDrawList.h"

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

// As on the desktop: a longer frame (a hidden page, a stall) moves time on by this much at
// most, and the clock it lags is caught up over the next frames.
constexpr double MostDelta = 0.25;

// Waits for the browser's next animation frame, in which it shows what was drawn; the page
// handles its events meanwhile.
EM_ASYNC_JS(void, glimmo_web_next_frame, (),
            { await new Promise(function(shown) { requestAnimationFrame(shown); }); });

}  // namespace

WebDriver::WebDriver(WebOptions options, Presenter& presenter) : _options(std::move(options)) {
    // The runtime's log does not exist yet, so a temporary one with the same sinks takes what
    // opening the sound reports.
    Logger opening;
    for (const auto& sink : _options.LogSinks) {
        opening.AddSink(sink);
    }
    // The mixer is made at the rate of the page's audio, which opens first.
    if (_options.Sound) {
        _sound = WebAudioDevice::Open(opening, _options.AudioBufferFrames);
    }
    RuntimeOptions runtimeOptions;
    runtimeOptions.ContentDir = _options.ContentDir;
    runtimeOptions.MoreContentDirs = _options.MoreContentDirs;
    runtimeOptions.DataDir = _options.DataDir;
    runtimeOptions.Seed = _options.Seed;
    runtimeOptions.LogToStderr = false;
    runtimeOptions.Device = _options.Device;
    // With no sound open the runtime still needs a rate, so it gets 48000.
    runtimeOptions.AudioRate = _sound ? _sound->Rate() : 48000;
    runtimeOptions.LogSinks = _options.LogSinks;
    runtimeOptions.HttpTransport = FetchTransport::Factory();
    // The runtime takes the opener in its options but owns the log the opener writes to, so the
    // opener is made first and given its log afterwards.
    auto opener = std::make_shared<WebUrlOpener>();
    runtimeOptions.Opener = opener;
    _runtime = std::make_unique<Runtime>(runtimeOptions, presenter);
    opener->LogTo(_runtime->GetLog());
    // Set before OpenCanvas, which already asks the runtime for the first scene's pictures.
    _runtime->GetResources().SetFetcher(
        WebContentFetcher::FromList(_options.ServedFiles, _runtime->GetLog()));
    if (_sound) {
        _sound->Connect(_runtime->GetAudio(), _runtime->GetLog());
    } else if (!_options.Sound) {
        _runtime->GetLog().Info("Sound is off: playing silently");
    }
    OpenCanvas();
    // Only now is there a canvas for Prefetch to pass its forecasts to.
    _runtime->Scenes().SetPicturePrefetcher(this);
    _start = Clock::now();
}

// The sound stops before the runtime whose mixer it pulls.
WebDriver::~WebDriver() {
    // Cleared first, as Prefetch uses the canvas that is reset below. The events go before the
    // canvas too, because they hold a reference to its letterbox.
    _runtime->Scenes().SetPicturePrefetcher(nullptr);
    _events.reset();
    _sound.reset();
    _canvas.reset();
}

void WebDriver::OpenCanvas() {
    WebCanvas::Options canvas;
    canvas.Selector = _options.Selector;
    canvas.DeviceWidth = _runtime->GetDevice().ScreenWidth();
    canvas.DeviceHeight = _runtime->GetDevice().ScreenHeight();
    canvas.UrlOf = &WebContentFetcher::UrlOf;
    std::string whyNot;
    _canvas = WebCanvas::Open(std::move(canvas), _runtime->GetLog(), whyNot);
    if (!_canvas) {
        throw PageUnavailable(whyNot);
    }
    // The base is private, so the conversion has to happen here, inside the class; make_unique
    // could not do it.
    WebEventTarget& target = *this;
    _events = std::make_unique<WebEvents>(_canvas->CurrentLetterbox(), target);
    if (!_events->Start(_options.Selector)) {
        throw PageUnavailable("the page has no canvas " + _options.Selector);
    }
    if (!_options.FirstScene.empty()) {
        PictureForecast first;
        for (const std::filesystem::path& file :
             _runtime->Scenes().PicturesNamedIn(_options.FirstScene)) {
            first.Others.push_back({file, {}});
        }
        _canvas->Prefetch(first);
    }
    _runtime->GetLog().Info("Page open: " + std::to_string(_runtime->GetDevice().ScreenWidth()) +
                            "x" + std::to_string(_runtime->GetDevice().ScreenHeight()) +
                            " drawn with " + _canvas->RendererName());
}

double WebDriver::ClockNow() {
    // Asked anew at each call, so the time source changes over as soon as the sound plays.
    if (_sound && _sound->IsPlaying()) {
        return _sound->Now();
    }
    return std::chrono::duration<double>(Clock::now() - _start).count();
}

bool WebDriver::Frame() {
    // Code such as Camera finds its device and world through Runtime::Current(), so this comes
    // before anything that runs the game.
    _runtime->MakeCurrent();
    if (_sound) {
        _sound->Update();
    }
    TakeEvents();
    _runtime->Frame(NextDelta());
    Draw();
    Show();
    return !_quit;
}

void WebDriver::TakeEvents() {
    // Swapped out before delivery, so an event queued meanwhile waits for the next frame and
    // cannot disturb the loop. A page hidden and shown between two frames gives true, then false,
    // in that order.
    std::vector<bool> pauses;
    pauses.swap(_pauses);
    for (bool paused : pauses) {
        _runtime->SendApplicationPause(paused);
    }
    std::vector<PointerEvent> pointers;
    pointers.swap(_pointers);
    for (const PointerEvent& event : pointers) {
        _runtime->GetInput().PushPointerEvent(event);
    }
}

double WebDriver::NextDelta() {
    const double behind = ClockNow() - _runtime->GetTime().UnscaledTimeSinceStart();
    // A clock behind the runtime's time gives 0, so time stands still rather than running back;
    // 0.6 seconds of lag gives 0.25.
    return std::clamp(behind, 0.0, MostDelta);
}

void WebDriver::Draw() {
    DrawList list = BuildSceneDrawList(_runtime->GetWorld(), _runtime->GetDevice());
    if (_overlayPainter) {
        _overlayPainter(list);
    }
    _canvas->Draw(list);
}

void WebDriver::Show() {
    glimmo_web_next_frame();
    if (!_shownOnce) {
        // Set before the action runs, so it cannot be run a second time.
        _shownOnce = true;
        if (_firstShown) {
            _firstShown();
        }
    }
}

void WebDriver::Pointer(const PointerEvent& event) {
    _pointers.push_back(event);
}

void WebDriver::Back() {
    // The action is looked up when the posted task runs, so the one set by then is used, and none
    // does nothing.
    _runtime->MainThread().Post([this] {
        if (_backAction) {
            _backAction();
        }
    });
}

void WebDriver::TestPanel() {
    if (_testPanelAction) {
        _runtime->MainThread().Post([this] { _testPanelAction(); });
    }
}

void WebDriver::Pause(bool paused) {
    _pauses.push_back(paused);
}

void WebDriver::Prefetch(const PictureForecast& pictures) {
    _canvas->Prefetch(pictures);
}

}  // namespace Engine
