#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace AppTests {

// Where a program is on the PATH; none when it is not installed.
std::optional<std::string> FindProgram(const std::string& name);

// A virtual X display for the length of a test: Xvfb on the first free display number from 90
// up, ready for clients once Start returns. Stopped when it goes.
class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Where Xvfb is on the PATH; none when it is not installed.
    static std::optional<std::string> Find();

    // Starts it at this screen size; on failure, why.
    std::optional<std::string> Start(const std::string& executable, int width, int height);
    // ":N", for DISPLAY.
    std::string Name() const { return ":" + std::to_string(_number); }

private:
    // Whether Xvfb came up on display `number`: it says so on its -displayfd pipe, or dies
    // when another server has the number.
    bool TryStart(const std::string& executable, int number, const std::string& screen);

    pid_t _pid = -1;
    int _number = -1;
};

}  // namespace AppTests
