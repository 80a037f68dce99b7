#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace GlimmoApp {

// Numbers as a user types them on the command line or in a script: the whole text, no white
// space, no sign but '-' where negatives mean something.

// A finite decimal number ("12", "0.5", "-3", "1e2").
std::optional<double> ParseNumber(std::string_view text);
// A whole number from 0 up that fits in 64 bits.
std::optional<uint64_t> ParseWholeNumber(std::string_view text);

}  // namespace GlimmoApp
