#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/device/UrlOpener.h"

extern char** environ;

namespace Engine {

bool SystemUrlOpener::Open(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // Reaped off the main thread: the opener may take a while to hand the address on.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace Engine
