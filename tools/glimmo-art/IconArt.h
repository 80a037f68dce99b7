#pragma once

#include <filesystem>

namespace GlimmoArt {

// The icons (sheet sprites/UiIcons.png): white symbols on transparent, 128 × 128 (icon-play,
// icon-settings …), the coloured lock badge video-icon, and the loader's frames Spinner_0 …
// Spinner_7 with their controller anim/Spinner.controller.json ("Spin", one turn a second).
void WriteIconArt(const std::filesystem::path& outDir);

}  // namespace GlimmoArt
