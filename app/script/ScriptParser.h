#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/script/ScriptCommand.h"

namespace GlimmoApp {

struct ScriptError {
    int Line = 0;
    std::string Message;
};

struct ParsedScript {
    Script Parsed;
    // The first line that does not parse; nothing of such a script runs.
    std::optional<ScriptError> Error;
};

// Reads a script's text: one "at SECONDS COMMAND" a line, '#' to the end of the line a comment,
// blank lines ignored, times never going back.
class ScriptParser {
public:
    static ParsedScript Parse(std::string_view text);
};

}  // namespace GlimmoApp
