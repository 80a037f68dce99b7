#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/script/ScriptCommand.h"
#include "engine/device/Device.h"

namespace Engine {
class Runtime;
}

namespace GlimmoApp {

class DialogAnswerer;

// Does what one script command says, inside a frame of the runtime, in two steps so the trace
// can note the command before what it causes: first why it cannot act, if it cannot; then the
// act. Gestures go to `startGesture`, which runs them frame by frame beside the commands that
// follow.
class CommandExecutor {
public:
    // A tap when `dragSeconds` is none.
    using GestureStarter = std::function<void(Engine::Vector2 from, Engine::Vector2 to,
                                              std::optional<double> dragSeconds)>;

    CommandExecutor(Engine::Runtime& runtime, DialogAnswerer& dialogs, GestureStarter startGesture);

    // Why the command cannot act now (no such object, no open dialog, no ad up, an unknown
    // network), or none.
    std::optional<std::string> Problem(const ScriptCommand& command) const;
    // Acts; call it only when Problem gave none, in the same frame.
    void Act(const ScriptCommand& command);
    bool QuitRequested() const { return _quit; }

private:
    std::optional<std::string> TouchProblem(const ScriptCommand& command) const;
    std::optional<std::string> ClickProblem(const std::string& path) const;
    std::optional<std::string> AdProblem(bool needsReward) const;
    std::optional<std::string> SandboxProblem(const ScriptCommand& command) const;
    void Touch(const ScriptCommand& command);
    // The point a touch lands on, or why there is none.
    std::optional<std::string> Resolve(const TouchPoint& point, Engine::Vector2& screen) const;

    Engine::Runtime& _runtime;
    DialogAnswerer& _dialogs;
    GestureStarter _startGesture;
    // How the device reaches the internet when a script brings it back online.
    Engine::NetworkReachability _online;
    bool _quit = false;
};

}  // namespace GlimmoApp
