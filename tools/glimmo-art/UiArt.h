#pragma once

#include <filesystem>

namespace GlimmoArt {

// The UI's plain shapes (sheet sprites/UiShapes.png: Panel, Button, Circle, Tile, Bar, Shade),
// white or light grey so an image's colour tints them.
void WriteUiShapes(const std::filesystem::path& outDir);
}  // namespace GlimmoArt
