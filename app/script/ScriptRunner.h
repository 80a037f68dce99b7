#pragma once

#include <memory>
#include <vector>

#include "app/script/CommandExecutor.h"
#include "app/script/Gesture.h"
#include "app/script/ScriptCommand.h"

namespace Engine {
class Runtime;
}

namespace GlimmoApp {

class DialogAnswerer;

// Plays a script into a runtime: at the start of every frame, each command whose time the
// frame's unscaled time has reached runs (traced as a "script" record, with "error" and a
// warning when it cannot act), and every gesture under way gives its event of the frame.
class ScriptRunner {
public:
    ScriptRunner(Engine::Runtime& runtime, Script script, DialogAnswerer& dialogs);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // A "quit" has run; no command runs after it.
    bool QuitRequested() const { return _executor.QuitRequested(); }
    // Every command has run and every gesture ended.
    bool Finished() const { return _next >= _script.Commands.size() && _gestures.empty(); }
    // The time of the last command, 0 for an empty script.
    double LastCommandTime() const;

private:
    void OnFrame();
    void Run(const ScriptCommand& command);
    void StartGesture(Engine::Vector2 from, Engine::Vector2 to, std::optional<double> dragSeconds);
    int FreePointer() const;

    Engine::Runtime& _runtime;
    Script _script;
    CommandExecutor _executor;
    size_t _next = 0;
    std::vector<Gesture> _gestures;
    // The runtime keeps its frame hooks; they look here before touching this runner.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace GlimmoApp
