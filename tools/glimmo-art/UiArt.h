#pragma once

#include <filesystem>

namespace GlimmoArt {

// The UI's plain shapes (sheet sprites/UiShapes.png: Panel, Button, Circle, Tile, Bar, Shade),
// white or light grey so an image's colour tints them. Panel, Button, Circle and Tile carry a
// border, so a UI image keeps their round corners at any size: a card's corners stay 40 canvas
// units round, a Button or Circle as long as it is tall is a disc at its ends.
void WriteUiShapes(const std::filesystem::path& outDir);
}  // namespace GlimmoArt
