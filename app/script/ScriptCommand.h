#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace GlimmoApp {

enum class CommandKind {
    Tap,
    Drag,
    Click,
    FocusLost,
    FocusGained,
    Pause,
    Resume,
    Offline,
    Online,
    AdClose,
    AdReward,
    Dialog,
    Sandbox,
    TestPanel,
    Quit,
};

// Where a gesture touches: screen pixels, or an object found by its path when the command runs.
struct TouchPoint {
    std::optional<Engine::Vector2> Screen;
    std::string Path;
};

// One line of a script.
struct ScriptCommand {
    double Time = 0;
    int Line = 0;
    // The line as written, without its comment: what the trace shows a reader.
    std::string Text;
    CommandKind Kind = CommandKind::Quit;

    // Tap: one point; Drag: from and to.
    std::vector<TouchPoint> Points;
    // Drag: how long the finger takes, in seconds.
    double Seconds = 0;
    // Click: the object with the button.
    std::string Path;
    // Dialog: the button, 0 first.
    int Button = 0;
    // Sandbox: "NETWORK KIND KEY VALUE".
    std::string Network;
    std::string AdKind;
    std::string Key;
    nlohmann::json Value;
};

// A parsed script: its commands in the order they run.
struct Script {
    std::vector<ScriptCommand> Commands;
};

}  // namespace GlimmoApp
