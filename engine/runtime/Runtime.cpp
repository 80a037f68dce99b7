/*
 * Builds the engine's services, drives them through a fixed order of steps each frame, and takes
 * them down again. The constructor readies log and trace first, then the world and scenes, and
 * CreateSystems adds the systems, several of which receive the whole runtime. Other systems join a
 * frame through hooks filed by stage. Focus and pause events that arrive inside a frame travel
 * through the main-thread queue, so they don't cut into a running step.
 */
#include "engine/runtime/Runtime.h"

#include <stdexcept>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Device.h"
#include "engine/device/PlatformServices.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

Runtime::Runtime(RuntimeOptions options, Presenter& presenter)
    : _options(std::move(options)),
      _serial(++_runtimesMade),
      _previous(_current),
      _time(_trace),
      _random(_options.Seed),
      _resources(_options.ContentDir, _types, _log, _options.MoreContentDirs),
      _presenter(presenter) {
    // The initializer list has already saved the old value in _previous. From here Current()
    // returns this runtime, although members such as _world are still null until they are made
    // below.
    _current = this;
    for (const std::shared_ptr<LogSink>& sink : _options.LogSinks) {
        _log.AddSink(sink);
    }
    if (_options.LogToStderr) {
        _log.AddSink(std::make_shared<StderrLogSink>());
    }
    _trace.SetStampSource([this] { return _time.Stamp(); });
    for (const std::shared_ptr<TraceSink>& sink : _options.TraceSinks) {
        _trace.AddSink(sink);
    }
    _log.SetObserver([this](LogLevel level, std::string_view text) {
        // Without a trace sink the record isn't even put together.
        if (_trace.HasSinks()) {
            _trace.Record("log", {{"level", LogLevelName(level)}, {"text", text}});
        }
    });
    _application = ApplicationInfo::Load(_options.ContentDir, _log);
    _prefs = std::make_unique<Prefs>(_options.DataDir / "prefs.json", _log, _trace);
    _scheduler = std::make_shared<Scheduler>(_time, _log);
    _world = std::make_unique<World>(_log, *_scheduler);
    _scenes = std::make_unique<SceneManager>(*_world, _resources, _log, _trace, _options.Workers);
    CreateSystems();
}

void Runtime::CreateSystems() {
    RegisterEngineTypes(_types);
    _device = std::make_unique<Device>(
        Device::LoadProfile(_options.ContentDir, _options.Device, _log), _trace);
    std::shared_ptr<UrlOpener> opener = _options.Opener;
    if (!opener) {
        opener = std::make_shared<RecordingUrlOpener>();
    }
    _services = std::make_unique<PlatformServices>(_resources, _log, _trace, std::move(opener));
    _input = std::make_unique<Input>(*this);
    _eventSystem = std::make_unique<EventSystem>(*this);
    _physics2D = std::make_unique<Physics2D>();
    _animation = std::make_unique<AnimationSystem>(*this);
    _tweens = std::make_unique<TweenSystem>(*this);
    _audio = std::make_unique<AudioSystem>(*this);
    _http = std::make_unique<HttpClient>(*this);
}

Runtime::~Runtime() {
    // The scene manager was given the world and the world the scheduler, so each goes before what
    // it was built on. Doing this in the body, while _current is still unchanged, lets components
    // that are being destroyed reach this runtime through Current().
    _scenes.reset();
    _world.reset();
    _scheduler.reset();
    _extensions.Clear();  // their workers may still post to the main thread
    _http.reset();
    _audio.reset();
    _tweens.reset();
    _animation.reset();
    _physics2D.reset();
    _eventSystem.reset();
    _input.reset();
    _services.reset();
    _device.reset();
    // The observer writes to _trace, which is declared after _log and so is destroyed before it;
    // it must be detached by then.
    _log.SetObserver(nullptr);
    _trace.Flush();
    // MakeCurrent may have put another runtime in place, and that one must stay current.
    if (_current == this) {
        _current = _previous;
    }
}

Runtime& Runtime::Current() {
    if (!_current) {
        throw std::logic_error("No engine runtime exists");
    }
    return *_current;
}

void Runtime::AddFrameHook(FrameStage stage, std::function<void()> hook) {
    // The stage's number is the index into _hooks, so a new FrameStage also needs a larger array.
    // Hooks of one stage run in the order they were added.
    _hooks[static_cast<size_t>(stage)].push_back(std::move(hook));
}

void Runtime::RunHooks(FrameStage stage) {
    for (auto& hook : _hooks[static_cast<size_t>(stage)]) {
        hook();
    }
}

void Runtime::Frame(double unscaledDelta) {
    _inFrame = true;
    _scenes->SetInFrame(true);
    _time.BeginFrame(unscaledDelta);
    RunHooks(FrameStage::Services);
    _mainThread.Drain([this](std::string_view error) {
        _log.Error("Work posted to the main thread failed: " + std::string(error));
    });
    RunHooks(FrameStage::Input);
    _world->RunStarts();
    _world->RunUpdates();
    _scheduler->ResumeReady();
    RunHooks(FrameStage::Animation);
    RunHooks(FrameStage::Tweens);
    _world->RunLateUpdates();
    _scenes->Update();
    _world->ProcessDestroyQueue();
    RunHooks(FrameStage::Audio);
    _scenes->SetInFrame(false);
    _inFrame = false;
}

void Runtime::SendApplicationFocus(bool hasFocus) {
    auto deliver = [this, hasFocus] {
        _trace.Record("focus", {{"value", hasFocus}});
        _world->BroadcastFocus(hasFocus);
    };
    // Posted work runs at the next Drain, which follows the Services hooks: an event sent from an
    // update is delivered in the next frame, one sent from a Services hook still in this one.
    if (_inFrame) {
        _mainThread.Post(deliver);
    } else {
        deliver();
    }
}

void Runtime::SendAudioFocus(bool hasFocus) {
    _audio->SetAudioFocus(hasFocus);
}

void Runtime::SendApplicationPause(bool paused) {
    auto deliver = [this, paused] {
        _world->BroadcastPause(paused);
        // A snapshot: a listener may remove itself as it runs.
        auto listeners = _pauseListeners;
        // Because the copy is walked, a listener removed by another one during this pass is still
        // called once more, and one added now first hears the next event.
        for (auto& [id, listener] : listeners) {
            listener(paused);
        }
    };
    if (_inFrame) {
        _mainThread.Post(deliver);
    } else {
        deliver();
    }
}

uint64_t Runtime::AddPauseListener(PauseListener listener) {
    // Ids count up from 1 and aren't reused, so a stale id can't remove a later listener.
    const uint64_t id = _nextPauseListener++;
    _pauseListeners.emplace_back(id, std::move(listener));
    return id;
}

void Runtime::RemovePauseListener(uint64_t id) {
    std::erase_if(_pauseListeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Engine
