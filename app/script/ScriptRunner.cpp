#include "app/script/ScriptRunner.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"

namespace GlimmoApp {

namespace {
// Frame times are sums of deltas (30 frames of 1/60 s fall a hair short of 0.5 s); the slack
// keeps a command on the frame that reaches its time.
constexpr double CommandSlack = 1e-9;
}  // namespace

ScriptRunner::ScriptRunner(Engine::Runtime& runtime, Script script, DialogAnswerer& dialogs)
    : _runtime(runtime),
      _script(std::move(script)),
      _executor(runtime, dialogs,
                [this](Engine::Vector2 from, Engine::Vector2 to, std::optional<double> seconds) {
                    StartGesture(from, to, seconds);
                }) {
    // At the start of the frame, before its input is handled, so a gesture's event and a
    // command's act belong to the frame whose time reached them.
    std::weak_ptr<bool> alive = _alive;
    _runtime.AddFrameHook(Engine::FrameStage::Services, [this, alive] {
        if (alive.lock()) {
            OnFrame();
        }
    });
}

ScriptRunner::~ScriptRunner() = default;

double ScriptRunner::LastCommandTime() const {
    return _script.Commands.empty() ? 0 : _script.Commands.back().Time;
}

void ScriptRunner::OnFrame() {
    const double now = _runtime.GetTime().UnscaledTimeSinceStart();
    while (_next < _script.Commands.size() && !QuitRequested() &&
           _script.Commands[_next].Time <= now + CommandSlack) {
        Run(_script.Commands[_next++]);
    }
    for (Gesture& gesture : _gestures) {
        gesture.Step(_runtime.GetInput(), now);
    }
    std::erase_if(_gestures, [](const Gesture& gesture) { return gesture.Done(); });
}

void ScriptRunner::Run(const ScriptCommand& command) {
    std::optional<std::string> problem = _executor.Problem(command);
    nlohmann::ordered_json fields = {{"line", command.Text}, {"number", command.Line}};
    if (problem) {
        fields["error"] = *problem;
    }
    _runtime.GetTrace().Record("script", std::move(fields));
    if (problem) {
        _runtime.GetLog().Warning("Script line " + std::to_string(command.Line) + " (" +
                                  command.Text + "): " + *problem);
        return;
    }
    _executor.Act(command);
}

void ScriptRunner::StartGesture(Engine::Vector2 from, Engine::Vector2 to,
                                std::optional<double> dragSeconds) {
    const int pointer = FreePointer();
    _gestures.push_back(dragSeconds ? Gesture::Drag(from, to, *dragSeconds, pointer)
                                    : Gesture::Tap(from, pointer));
}

int ScriptRunner::FreePointer() const {
    // Gestures that overlap are different fingers; the first finger is pointer 0.
    int pointer = 0;
    while (std::any_of(_gestures.begin(), _gestures.end(), [pointer](const Gesture& gesture) {
        return gesture.Pointer() == pointer;
    })) {
        ++pointer;
    }
    return pointer;
}

}  // namespace GlimmoApp
