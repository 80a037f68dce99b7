#pragma once

#include <filesystem>
#include <optional>

namespace GlimmoApp {

// How many seconds of sound a finished WAV file holds, from its header; none when the file is
// missing or is no PCM or float WAV.
std::optional<double> WavSeconds(const std::filesystem::path& file);

}  // namespace GlimmoApp
