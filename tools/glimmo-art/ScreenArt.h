#pragma once

#include <filesystem>

#include "LookRecipe.h"

namespace GlimmoArt {

// The logo (sprites/Title.png), the init screen's backdrop (Splash) and the start screen's and
// chapter selection's backdrop (MenuBackground), each an image of its own.
void WriteScreenArt(const LookRecipe& looks, const std::filesystem::path& outDir);

}  // namespace GlimmoArt
