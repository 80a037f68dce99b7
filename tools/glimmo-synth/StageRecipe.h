#pragma once

#include <filesystem>

namespace GlimmoSynth {

// What the synthesiser needs of the stage (recipes/stage/layout.json, laid out by glimmo-stage):
// how many characters play at once and how loud each slot plays them, which is how loud the
// chapter's loops are heard together.
struct StageRecipe {
    int Slots = 0;
    double Volume = 1.0;  // every slot's gain, (0, 1]
};

std::filesystem::path StageRecipeFile(const std::filesystem::path& content);

StageRecipe ReadStageRecipe(const std::filesystem::path& file);

}  // namespace GlimmoSynth
