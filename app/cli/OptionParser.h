#pragma once

#include <string>
#include <vector>

#include "app/cli/Environment.h"
#include "app/cli/Options.h"

namespace GlimmoApp {

// The command line read: what to do, the options with their defaults, or what was wrong.
struct CommandLine {
    enum class Action { Run, Help, Fail };
    Action What = Action::Run;
    Options Values;
    // For Fail: one line without the program's name ("unknown option '--x'").
    std::string Error;
};

// Reads glimmo's arguments (without the program's name). Options take their value as the next
// argument or after '=' ("--fps 30", "--fps=30"); a repeated option keeps the last value, but every
// --screenshot counts.
class OptionParser {
public:
    static CommandLine Parse(const std::vector<std::string>& arguments,
                             const Environment& environment);
};

}  // namespace GlimmoApp
