#pragma once

#include <mutex>
#include <ostream>

#include "engine/core/Log.h"

namespace GlimmoApp {

// The log on standard error: warnings and errors, or every line when verbose; one line each,
// as "glimmo: warning: text".
class ConsoleLogSink final : public Engine::LogSink {
public:
    ConsoleLogSink(std::ostream& stream, bool verbose) : _stream(stream), _verbose(verbose) {}

    void Write(Engine::LogLevel level, std::string_view text) override;

private:
    std::mutex _mutex;
    std::ostream& _stream;
    bool _verbose;
};

}  // namespace GlimmoApp
