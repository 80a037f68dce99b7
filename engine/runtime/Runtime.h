#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ApplicationInfo.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Threads.h"
#include "engine/core/Trace.h"
#include "engine/net/HttpTransport.h"
#include "engine/object/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Scheduler.h"
#include "engine/runtime/ServiceRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace Engine {

class AnimationSystem;
class AudioSystem;
class Device;
class EventSystem;
class HttpClient;
class Input;
class Physics2D;
class PlatformServices;
class Presenter;
class TweenSystem;
class UrlOpener;

struct RuntimeOptions {
    std::filesystem::path ContentDir = "content";
    // Searched for assets after ContentDir: the content the build generates.
    std::vector<std::filesystem::path> MoreContentDirs;
    std::filesystem::path DataDir = "data";
    uint64_t Seed = 0;
    bool LogToStderr = true;
    // A device profile: a name in content/devices, or a file; empty for the default phone.
    std::string Device;
    // Frames per second of the mixer.
    int AudioRate = 48000;
    // Where opened web addresses go; none keeps them in the process (headless).
    std::shared_ptr<UrlOpener> Opener;
    // What carries HTTP transfers, made with the first request; none takes the build's own
    // (libcurl on a worker thread; the web has none, so its backend gives one).
    HttpTransportFactory HttpTransport;
    // Where the engine's and the sandboxes' worker tasks run (scene parsing, clip preloading,
    // the SDK stand-ins' answers): inline is the only choice without threads.
    WorkerTasks Workers = DefaultWorkerTasks;
    // Attached before the runtime reads anything, so what it says as it starts (a data file
    // moved aside, a bad device profile) reaches them and, through the log, their trace.
    std::vector<std::shared_ptr<LogSink>> LogSinks{};
    std::vector<std::shared_ptr<TraceSink>> TraceSinks{};
};

// Points in a frame where other systems run. Services comes first, before the work posted from
// other threads is drained, so what a service's worker posts then is handled in the same frame.
enum class FrameStage { Services, Input, Animation, Tweens, Audio };

// The engine: every service the game uses, and the frame that drives them. One runtime is
// current at a time; the free functions in Engine.h act on it.
class Runtime {
public:
    Runtime(RuntimeOptions options, Presenter& presenter);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    static Runtime& Current();
    static Runtime* TryCurrent() { return _current; }
    void MakeCurrent() { _current = this; }

    const RuntimeOptions& Options() const { return _options; }
    Logger& GetLog() { return _log; }
    Trace& GetTrace() { return _trace; }
    Time& GetTime() { return _time; }
    Prefs& GetPrefs() { return *_prefs; }
    Random& GetRandom() { return _random; }
    MainThreadQueue& MainThread() { return _mainThread; }
    TypeRegistry& Types() { return _types; }
    Resources& GetResources() { return _resources; }
    World& GetWorld() { return *_world; }
    Scheduler& Routines() { return *_scheduler; }
    SceneManager& Scenes() { return *_scenes; }
    Presenter& GetPresenter() { return _presenter; }
    ApplicationInfo& Application() { return _application; }
    Device& GetDevice() { return *_device; }
    PlatformServices& Services() { return *_services; }
    Input& GetInput() { return *_input; }
    EventSystem& GetEventSystem() { return *_eventSystem; }
    Physics2D& GetPhysics2D() { return *_physics2D; }
    AnimationSystem& GetAnimation() { return *_animation; }
    TweenSystem& GetTweens() { return *_tweens; }
    AudioSystem& GetAudio() { return *_audio; }
    HttpClient& GetHttp() { return *_http; }
    // Services attached by the layers above the engine.
    ServiceRegistry& Extensions() { return _extensions; }
    // Tells runtimes apart over the life of the process, also one made where another was.
    uint64_t Serial() const { return _serial; }

    // Runs one frame with the given real delta in seconds.
    void Frame(double unscaledDelta);
    bool InFrame() const { return _inFrame; }
    void AddFrameHook(FrameStage stage, std::function<void()> hook);

    // Sent to every enabled component; inside a frame they wait for the start of the next one.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    // The platform's audio focus, which a full-screen ad takes as on a phone: while it is lost
    // the game's whole mix stands paused, and so does every clock that keeps time with it. It
    // takes effect at once, at the moment work done now takes effect.
    void SendAudioFocus(bool hasFocus);

    // Services that follow the app's moves to and from the background (an ad network's
    // app-state notifier). Called on the main thread after the components got the event.
    using PauseListener = std::function<void(bool paused)>;
    uint64_t AddPauseListener(PauseListener listener);
    void RemovePauseListener(uint64_t id);

private:
    void CreateSystems();
    void RunHooks(FrameStage stage);

    static inline Runtime* _current = nullptr;
    static inline uint64_t _runtimesMade = 0;

    RuntimeOptions _options;
    uint64_t _serial;
    Runtime* _previous;
    Logger _log;
    Trace _trace;
    Time _time;
    MainThreadQueue _mainThread;
    Random _random;
    TypeRegistry _types;
    Resources _resources;
    ApplicationInfo _application;
    std::unique_ptr<Prefs> _prefs;
    Presenter& _presenter;
    // The systems outlive the world, whose components call them as they go.
    std::unique_ptr<Device> _device;
    std::unique_ptr<PlatformServices> _services;
    std::unique_ptr<Input> _input;
    std::unique_ptr<EventSystem> _eventSystem;
    std::unique_ptr<Physics2D> _physics2D;
    std::unique_ptr<AnimationSystem> _animation;
    std::unique_ptr<TweenSystem> _tweens;
    std::unique_ptr<AudioSystem> _audio;
    std::unique_ptr<HttpClient> _http;
    ServiceRegistry _extensions;
    std::shared_ptr<Scheduler> _scheduler;  // before the world, which stops routines as it goes
    std::unique_ptr<World> _world;
    std::unique_ptr<SceneManager> _scenes;
    std::array<std::vector<std::function<void()>>, 5> _hooks;
    std::vector<std::pair<uint64_t, PauseListener>> _pauseListeners;
    uint64_t _nextPauseListener = 1;
    bool _inFrame = false;
};

}  // namespace Engine
