/*
 * Turns the recipes into asset and scene files in three stages: it reads the layout and the
 * chapters, builds the output texts in memory, then writes them one by one. An error in the first
 * two stages leaves the output folder untouched. An error while writing stops the run there, and
 * files already replaced stay replaced.
 */
#include "tools/glimmo-stage/StageGenerator.h"

#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "tools/glimmo-stage/ChapterRecipe.h"
#include "tools/glimmo-stage/GameplayScene.h"
#include "tools/glimmo-stage/JsonText.h"
#include "tools/glimmo-stage/RecipeError.h"
#include "tools/glimmo-stage/StageLayout.h"

namespace GlimmoStage {

namespace {

// A reader of the scene never sees half a file: the text goes to a temporary beside it first.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        throw RecipeError(file.parent_path(), "cannot be created: " + error.message());
    }
    // The temporary stands in the target's own folder, so the rename below stays within one file
    // system: a.json is first written as a.json.writing.
    std::filesystem::path temporary = file;
    temporary += ".writing";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << text;
        // Pushes the buffered text out now, so that a full disk shows in the stream's state while
        // the old file is still in place.
        stream.flush();
        if (!stream) {
            std::filesystem::remove(temporary, error);
            throw RecipeError(file, "cannot be written");
        }
    }
    // The stream went out of scope above, so the temporary is closed before it is renamed.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw RecipeError(file, "cannot be written: " + error.message());
    }
}

}  // namespace

std::vector<std::filesystem::path> GenerateStage(const std::filesystem::path& contentDir,
                                                 const std::filesystem::path& outDir) {
    const StageLayout layout = ReadStageLayout(contentDir / "recipes" / "stage" / "layout.json");
    const std::vector<ChapterRecipe> chapters =
        ReadChapterRecipes(contentDir / "recipes" / "chapters");

    std::vector<std::pair<std::filesystem::path, std::string>> outputs;
    for (const ChapterRecipe& chapter : chapters) {
        outputs.emplace_back(
            outDir / "assets" / "chapters" / (CharacterDataName(chapter) + ".asset.json"),
            JsonText(CharacterData(chapter)));
        outputs.emplace_back(outDir / "scenes" / (chapter.Scene + ".scene.json"),
                             JsonText(GameplayScene(chapter, layout)));
    }
    std::vector<std::filesystem::path> written;
    for (const auto& [file, text] : outputs) {
        WriteFile(file, text);
        written.push_back(file);
    }
    return written;
}

}  // namespace GlimmoStage
