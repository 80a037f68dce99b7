#pragma once

#include <string>

namespace GlimmoApp {

// What `glimmo --help` prints: every option, the script's commands and the exit codes.
std::string HelpText();

}  // namespace GlimmoApp
