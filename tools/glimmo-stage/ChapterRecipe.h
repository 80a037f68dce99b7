#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/glimmo-stage/Colour.h"

namespace GlimmoStage {

// One character of a chapter, as far as the stage needs it.
struct CharacterRecipe {
    // Names the character's sprites, animator controller and sounds.
    std::string Id;
    // Has an alternate loop, `Id`_B.
    bool Sound2 = false;
};

struct ChapterPalette {
    Colour Background;
    Colour Light;
    std::vector<Colour> Accents;
};

// What the stage generator reads of content/recipes/chapters/ModeN.chapter.json. The other
// members (title, tempo, key, parts, costumes, the floor's colour) belong to the screens and
// to the art and sound generators.
struct ChapterRecipe {
    std::filesystem::path File;
    std::string Mode;
    std::string Scene;
    ChapterPalette Palette;
    // In tray order: the costume icons' indices.
    std::vector<CharacterRecipe> Characters;
};

// Reads and checks one recipe; a RecipeError naming the file when it is missing or malformed.
ChapterRecipe ReadChapterRecipe(const std::filesystem::path& file);

// Every *.chapter.json of the folder, in file-name order; a RecipeError when there is none, or
// when two name the same mode or scene.
std::vector<ChapterRecipe> ReadChapterRecipes(const std::filesystem::path& folder);

}  // namespace GlimmoStage
