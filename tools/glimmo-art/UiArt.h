#pragma once

#include <filesystem>

#include "LookRecipe.h"

namespace GlimmoArt {

// The UI's plain shapes (sheet sprites/UiShapes.png: Panel, Button, Circle, Tile, Bar, Shade),
// white or light grey so an image's colour tints them.
void WriteUiShapes(const std::filesystem::path& outDir);
// The logo (sprites/Title.png), the init screen's backdrop (Splash) and the start screen's and
// chapter selection's backdrop (MenuBackground), each an image of its own.
void WriteScreenArt(const LookRecipe& looks, const std::filesystem::path& outDir);

}  // namespace GlimmoArt
