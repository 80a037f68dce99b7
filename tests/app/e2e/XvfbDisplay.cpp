/*
 * Runs an Xvfb server as a child process and finds programs on the PATH. Start goes through a
 * range of display numbers, passing over those that look taken, while TryStart spawns the server
 * and waits for it to report its number through a pipe. Only a server that reported the expected
 * number is kept in _pid, and the destructor stops and reaps it.
 */
#include "tests/app/e2e/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

extern char** environ;

namespace AppTests {

namespace {

constexpr int FirstNumber = 90;
constexpr int Attempts = 40;
constexpr int ReadyMilliseconds = 10000;

// Either file is enough, so a lock left by a dead server also rules its number out. This is only a
// filter: another server can still take the number before the spawn, which TryStart then notices.
bool InUse(int number) {
    std::error_code ignored;
    return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), ignored) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", ignored);
}

// Reads what Xvfb writes on its -displayfd pipe until a line ends, it closes, or time is up.
std::string ReadLine(int fd, int milliseconds) {
    std::string text;
    while (text.find('\n') == std::string::npos) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, milliseconds) <= 0) {
            break;
        }
        char buffer[64];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

}  // namespace

std::optional<std::string> XvfbDisplay::Find() {
    return FindProgram("Xvfb");
}

std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> XvfbDisplay::Start(const std::string& executable, int width,
                                              int height) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int number = FirstNumber; number < FirstNumber + Attempts; ++number) {
        if (!InUse(number) && TryStart(executable, number, screen)) {
            return std::nullopt;
        }
    }
    return "Xvfb did not start on any display from :" + std::to_string(FirstNumber) +
           " to :" + std::to_string(FirstNumber + Attempts - 1);
}

bool XvfbDisplay::TryStart(const std::string& executable, int number, const std::string& screen) {
    int fds[2];
    // Close-on-exec keeps the original ends out of Xvfb; the copy that dup2 makes on fd 3 doesn't
    // carry the flag and survives.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    // Xvfb writes its display number on fd 3 once it accepts clients.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string display = ":" + std::to_string(number);
    std::vector<std::string> arguments = {executable,  display, "-screen",    "0", screen,
                                          "-nolisten", "tcp",   "-displayfd", "3"};
    std::vector<char*> argv;
    // argv borrows the strings' buffers, so `arguments` must stay unchanged until the spawn.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end: otherwise the pipe stays open after Xvfb dies, and
    // ReadLine waits out its timeout instead of seeing the end at once.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return false;
    }
    const std::string said = ReadLine(fds[0], ReadyMilliseconds);
    close(fds[0]);
    // atoi stops at the newline, so a line holding 90 compares equal to display 90. Waiting after
    // the kill reaps the child before the next number is tried.
    if (said.empty() || std::atoi(said.c_str()) != number) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
    _pid = pid;
    _number = number;
    return true;
}

XvfbDisplay::~XvfbDisplay() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
}

}  // namespace AppTests
