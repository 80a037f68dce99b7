#pragma once

#include <string>
#include <utility>
#include <vector>

namespace AppTests {

inline constexpr int DeviceWidth = 1920;  // the default phone profile, held sideways
inline constexpr int DeviceHeight = 1080;

struct GlimmoRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// Runs the built glimmo executable with these arguments, without a display.
GlimmoRun RunGlimmo(const std::vector<std::string>& arguments);

// Where and how long it runs: environment variables set for it (DISPLAY among them gives it a
// display; without, it has none), and a limit after which it is stopped (0: none).
struct GlimmoEnvironment {
    std::vector<std::pair<std::string, std::string>> Variables;
    int TimeoutSeconds = 0;
};
GlimmoRun RunGlimmo(const std::vector<std::string>& arguments,
                    const GlimmoEnvironment& environment);

}  // namespace AppTests
