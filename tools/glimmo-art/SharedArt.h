#pragma once

#include <filesystem>

#include "LookRecipe.h"

namespace GlimmoArt {

// The art every chapter shares: the slot and its entrances, the screens' backdrops and the
// title, the UI shapes, the icons and the loader.
void WriteSharedArt(const LookRecipe& looks, const std::filesystem::path& outDir);

}  // namespace GlimmoArt
