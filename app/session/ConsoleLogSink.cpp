/*
 * Builds the whole line before taking the lock, with line breaks turned into spaces, so writers on
 * several threads cannot mix their lines.
 */
#include "app/session/ConsoleLogSink.h"

#include <string>

namespace GlimmoApp {

void ConsoleLogSink::Write(Engine::LogLevel level, std::string_view text) {
    if (level == Engine::LogLevel::Info && !_verbose) {
        return;
    }
    std::string line = "glimmo: " + std::string(Engine::LogLevelName(level)) + ": ";
    for (char c : text) {
        line += c == '\n' || c == '\r' ? ' ' : c;
    }
    line += '\n';
    std::lock_guard lock(_mutex);
    _stream << line << std::flush;
}

}  // namespace GlimmoApp
