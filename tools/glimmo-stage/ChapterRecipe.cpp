/*
 * Reads chapter recipes from JSON files into ChapterRecipe values and checks them on the way.
 * ReadChapterRecipes lists a folder, sorts the files and passes each to ReadChapterRecipe, which
 * checks what one file can show by itself. Clashes between files, such as a mode used twice, can
 * be seen only in the folder loop. One bad recipe stops the whole read, so no partial list is
 * returned.
 */
#include "tools/glimmo-stage/ChapterRecipe.h"

#include <algorithm>
#include <set>

#include "tools/glimmo-stage/RecipeError.h"
#include "tools/glimmo-stage/RecipeReader.h"

namespace GlimmoStage {

namespace {

const std::set<std::string> Modes = {"Mode1", "Mode2", "Mode3", "Mode4", "Mode5"};

// The accents keep the order they have in the file, and an empty list is refused.
ChapterPalette ReadPalette(const RecipeReader& palette) {
    ChapterPalette result;
    result.Background = palette.Member("background").ColourValue();
    result.Light = palette.Member("light").ColourValue();
    RecipeReader accents = palette.Member("accents");
    if (accents.Size() == 0) {
        accents.Fail("needs at least one colour");
    }
    for (size_t i = 0; i < accents.Size(); ++i) {
        result.Accents.push_back(accents.Element(i).ColourValue());
    }
    return result;
}

std::vector<CharacterRecipe> ReadCharacters(const RecipeReader& characters) {
    if (characters.Size() == 0) {
        characters.Fail("needs at least one character");
    }
    std::vector<CharacterRecipe> result;
    std::set<std::string> ids;
    for (size_t i = 0; i < characters.Size(); ++i) {
        RecipeReader character = characters.Element(i);
        CharacterRecipe entry;
        entry.Id = character.Member("id").Name();
        entry.Sound2 = character.Member("sound2").Bool();
        // The insert reports whether the id is new, so the second of two equal ids is the one
        // blamed. This comes before the move below, which empties the entry.
        if (!ids.insert(entry.Id).second) {
            character.Member("id").Fail("\"" + entry.Id + "\" names two characters");
        }
        result.push_back(std::move(entry));
    }
    return result;
}

}  // namespace

ChapterRecipe ReadChapterRecipe(const std::filesystem::path& file) {
    const RecipeReader::Json document = RecipeReader::Load(file);
    RecipeReader recipe(file, document);
    ChapterRecipe chapter;
    chapter.File = file;
    chapter.Mode = recipe.Member("mode").String();
    // The message spells out the range of Modes, so a new mode means changing both.
    if (!Modes.contains(chapter.Mode)) {
        recipe.Member("mode").Fail("\"" + chapter.Mode + "\" is not one of Mode1 ... Mode5");
    }
    chapter.Scene = recipe.Member("scene").Name();
    chapter.Palette = ReadPalette(recipe.Member("palette"));
    chapter.Characters = ReadCharacters(recipe.Member("characters"));
    return chapter;
}

std::vector<ChapterRecipe> ReadChapterRecipes(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The increment that takes an error code ends the loop on failure instead of throwing, and a
    // folder that cannot be opened never enters it. Both cases reach the check after the loop.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The suffix is 13 characters long, so a file called just ".chapter.json" is skipped.
        if (name.size() > 13 && name.ends_with(".chapter.json")) {
            files.push_back(it->path());
        }
    }
    // Comes before the test for no files, or an unreadable folder would be reported as an empty
    // one.
    if (error) {
        throw RecipeError(folder, "cannot be read: " + error.message());
    }
    if (files.empty()) {
        throw RecipeError(folder, "holds no *.chapter.json recipe");
    }
    // Directory order is the file system's; the output must not depend on it.
    std::sort(files.begin(), files.end());
    std::vector<ChapterRecipe> chapters;
    std::set<std::string> modes;
    std::set<std::string> scenes;
    for (const auto& file : files) {
        ChapterRecipe chapter = ReadChapterRecipe(file);
        // As the files are sorted, the later name is always blamed: if a.chapter.json and
        // b.chapter.json both say Mode2, the error names b. The scene check below works the same
        // way.
        if (!modes.insert(chapter.Mode).second) {
            throw RecipeError(file, "mode: " + chapter.Mode + " has another recipe already");
        }
        if (!scenes.insert(chapter.Scene).second) {
            throw RecipeError(file, "scene: " + chapter.Scene + " has another recipe already");
        }
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

}  // namespace GlimmoStage
