#include "engine/backend/sdl/AlsaMessages.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// ALSA's handler takes no context of its own, so the log it writes to is kept here; the
// handler may run on SDL's audio thread, and the logger is thread-safe.
std::atomic<Logger*> AlsaLog{nullptr};
// ALSA's text for an error code, as its own handler adds it.
std::atomic<const char* (*)(int)> AlsaErrorText{nullptr};
// Lines since the scope began. Only the first is logged: ALSA's own handler keeps quiet about
// the probes it makes on purpose (a whole device list's worth), which a replacement hears too.
std::atomic<int> AlsaLines{0};

using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void ToLog(const char* file, int line, const char* function, int error, const char* format, ...) {
    Logger* log = AlsaLog.load();
    if (!log || AlsaLines.fetch_add(1) > 0) {
        return;
    }
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    std::string text = "ALSA lib " + std::string(file ? file : "?") + ":" + std::to_string(line) +
                       ":(" + std::string(function ? function : "?") + ") " + message;
    if (const auto errorText = AlsaErrorText.load(); error != 0 && errorText) {
        text += std::string(": ") + errorText(error);
    }
    log->Info(text);
}

SetErrorHandler HandlerSetter(void* library) {
    return library ? reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))
                   : nullptr;
}

}  // namespace

AlsaMessagesToLog::AlsaMessagesToLog(Logger& log) {
    // The same library SDL loads, so the handler is the one its ALSA driver reports through.
    _library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (SetErrorHandler set = HandlerSetter(_library)) {
        AlsaErrorText.store(
            reinterpret_cast<const char* (*)(int)>(dlsym(_library, "snd_strerror")));
        AlsaLines.store(0);
        AlsaLog.store(&log);
        set(&ToLog);
    }
}

AlsaMessagesToLog::~AlsaMessagesToLog() {
    if (SetErrorHandler set = HandlerSetter(_library)) {
        set(nullptr);
        Logger* log = AlsaLog.exchange(nullptr);
        if (const int more = AlsaLines.load() - 1; log && more > 0) {
            log->Info("ALSA lib: " + std::to_string(more) + " more lines like it");
        }
    }
    // The library stays loaded: SDL loads it anyway, and unloading it would strand the
    // configuration ALSA keeps for the process.
}

}  // namespace Engine
