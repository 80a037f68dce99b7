// Any text is a script or one clear error: commands in time order, each of a known kind with
// the parts its kind needs.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/script/ScriptParser.h"
#include "fuzz/support/FuzzSupport.h"

using GlimmoApp::CommandKind;
using GlimmoFuzz::Check;

namespace {

// Holds a command to what its own kind needs, then checks its points; a broken rule aborts the run
// through Check.
void CheckCommand(const GlimmoApp::ScriptCommand& command) {
    // Only the two ends are compared, so this relies on Tap and Quit bounding the enum's values.
    Check(command.Kind >= CommandKind::Tap && command.Kind <= CommandKind::Quit,
          "a command of no known kind");
    switch (command.Kind) {
        case CommandKind::Tap:
            Check(command.Points.size() == 1, "a tap without its one point");
            break;
        case CommandKind::Drag:
            Check(command.Points.size() == 2, "a drag without its two points");
            // Zero seconds passes, while infinity and NaN do not.
            Check(std::isfinite(command.Seconds) && command.Seconds >= 0,
                  "a drag of no real duration");
            break;
        case CommandKind::Click:
            Check(!command.Path.empty(), "a click on no path");
            break;
        case CommandKind::Dialog:
            Check(command.Button >= 0 && command.Button <= 100, "a dialog button out of range");
            break;
        case CommandKind::Sandbox:
            Check(!command.Network.empty() && !command.AdKind.empty() && !command.Key.empty(),
                  "a sandbox change without its network, kind or key");
            break;
        // A kind without a case has no parts of its own checked, but its points, if any, still go
        // through the loop below.
        default:
            break;
    }
    for (const GlimmoApp::TouchPoint& point : command.Points) {
        // Exactly one of the two must be set: a point with both a screen position and a path fails
        // just as one with neither does.
        Check(point.Screen.has_value() != !point.Path.empty(),
              "a point neither on screen nor a path");
        if (point.Screen) {
            Check(std::isfinite(point.Screen->X) && std::isfinite(point.Screen->Y),
                  "a screen point that is not a number");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlimmoApp::ParsedScript script = GlimmoApp::ScriptParser::Parse(GlimmoFuzz::AsText(data, size));
    if (script.Error) {
        // A failed parse is all or nothing, so commands read before the error must not remain.
        Check(script.Parsed.Commands.empty(), "a script with an error keeps commands");
        Check(script.Error->Line >= 1 && !script.Error->Message.empty(),
              "an error that names no line or problem");
        return 0;
    }
    double time = 0;
    int line = 0;
    for (const GlimmoApp::ScriptCommand& command : script.Parsed.Commands) {
        // Equal times pass, and starting from 0 also rules out a negative first time.
        Check(std::isfinite(command.Time) && command.Time >= time, "times that go back");
        Check(command.Line > line, "commands out of line order");
        CheckCommand(command);
        time = command.Time;
        line = command.Line;
    }
    return 0;
}
