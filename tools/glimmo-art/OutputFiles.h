#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace GlimmoArt {

// Writes bytes to a file, making its folder, unless it already holds exactly these bytes (so
// a rebuild leaves unchanged outputs untouched). Throws an ArtError naming the file on failure.
void WriteFileIfChanged(const std::filesystem::path& file, std::string_view bytes);

}  // namespace GlimmoArt
