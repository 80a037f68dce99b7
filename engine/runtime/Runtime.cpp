#include "engine/runtime/Runtime.h"

#include <stdexcept>

namespace Engine {

Runtime::Runtime(RuntimeOptions options, Presenter& presenter)
    : _options(std::move(options)),
      _previous(_current),
      _time(_trace),
      _random(_options.Seed),
      _resources(_options.ContentDir, _types, _log),
      _presenter(presenter) {
    _current = this;
    if (_options.LogToStderr) {
        _log.AddSink(std::make_shared<StderrLogSink>());
    }
    _trace.SetStampSource([this] { return _time.Stamp(); });
    _log.SetObserver([this](LogLevel level, std::string_view text) {
        if (_trace.HasSinks()) {
            _trace.Record("log", {{"level", LogLevelName(level)}, {"text", text}});
        }
    });
    _application = ApplicationInfo::Load(_options.ContentDir, _log);
    _prefs = std::make_unique<Prefs>(_options.DataDir / "prefs.json", _log, _trace);
    _scheduler = std::make_shared<Scheduler>(_time, _log);
    _world = std::make_unique<World>(_log, *_scheduler);
    _scenes = std::make_unique<SceneManager>(*_world, _resources, _log, _trace);
}

Runtime::~Runtime() {
    _scenes.reset();
    _world.reset();
    _scheduler.reset();
    _log.SetObserver(nullptr);
    _trace.Flush();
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
    if (_inFrame) {
        _mainThread.Post(deliver);
    } else {
        deliver();
    }
}

void Runtime::SendApplicationPause(bool paused) {
    auto deliver = [this, paused] { _world->BroadcastPause(paused); };
    if (_inFrame) {
        _mainThread.Post(deliver);
    } else {
        deliver();
    }
}

}  // namespace Engine
