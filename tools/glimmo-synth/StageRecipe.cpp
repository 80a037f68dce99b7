/*
 * Reads two things from the stage layout, the number of slots and the volume they share, and
 * ignores its other keys. A missing or unusable value throws a RecipeError naming the file.
 */
#include "tools/glimmo-synth/StageRecipe.h"

#include "tools/glimmo-synth/JsonFile.h"
#include "tools/glimmo-synth/RecipeError.h"

namespace GlimmoSynth {

std::filesystem::path StageRecipeFile(const std::filesystem::path& content) {
    return content / "recipes" / "stage" / "layout.json";
}

StageRecipe ReadStageRecipe(const std::filesystem::path& file) {
    const nlohmann::json root = ReadJsonFile(file);
    // A root that is not an object ends in the same error as missing slots.
    const nlohmann::json* slots =
        root.is_object() && root.contains("slots") ? &root["slots"] : nullptr;
    if (!slots || !slots->is_object()) {
        throw RecipeError(file, "'slots' must be an object");
    }
    StageRecipe stage;
    const auto x = slots->find("x");
    if (x == slots->end() || !x->is_array() || x->empty()) {
        throw RecipeError(file, "'slots': 'x' must place at least one slot");
    }
    // Only the number of positions counts here; the positions themselves are not checked.
    stage.Slots = static_cast<int>(x->size());
    const auto volume = slots->find("volume");
    if (volume == slots->end() || !volume->is_number() || !(volume->get<double>() > 0) ||
        volume->get<double>() > 1) {
        throw RecipeError(file, "'slots': 'volume' must be a number in (0, 1]");
    }
    stage.Volume = volume->get<double>();
    return stage;
}

}  // namespace GlimmoSynth
