#pragma once

#include <string>
#include <vector>

namespace AppTests {

struct GlimmoRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// Runs the built glimmo executable with these arguments, without a display.
GlimmoRun RunGlimmo(const std::vector<std::string>& arguments);

}  // namespace AppTests
