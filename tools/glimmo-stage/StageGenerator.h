#pragma once

#include <filesystem>
#include <vector>

namespace GlimmoStage {

// Writes, for every chapter recipe of content/recipes/chapters, the character data asset
// assets/chapters/GlimmoData_M.asset.json and the gameplay scene scenes/SCENE.scene.json into
// the output folder. Every recipe is read and checked before anything is written; a
// RecipeError names the file that stopped it. Returns the files written.
std::vector<std::filesystem::path> GenerateStage(const std::filesystem::path& contentDir,
                                                 const std::filesystem::path& outDir);

}  // namespace GlimmoStage
