#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Colour.h"
#include "Vocabulary.h"

namespace GlimmoArt {

// How one character looks: its body's outline, grown or shrunk from the shape's own size, and
// its colour. Chosen per character so that each chapter's line-up is its own.
struct CharacterLookRecipe {
    BodyShape Body = BodyShape::Ball;
    double Width = 1, Height = 1;  // times the shape's own width and height
    Colour BodyColour;
};

struct CharacterRecipe {
    std::string Id;  // names its sprites, controller and sounds
    std::string Name;
    Role Family = Role::Beats;
    std::string Part;
    Costume Piece = Costume::Headphones;
    CharacterLookRecipe Look;
    bool Sound2 = false;
};

struct ChapterPalette {
    Colour Background;
    Colour Floor;
    Colour Light;
    std::vector<Colour> Accents;  // at least one

    const Colour& Accent(size_t index) const { return Accents[index % Accents.size()]; }
};

// content/recipes/chapters/ModeN.chapter.json: one chapter's tempo, colours and characters in
// tray order.
struct ChapterRecipe {
    std::filesystem::path File;
    std::string Mode;
    std::string Title;
    double Tempo = 0;
    int Beats = 0;
    ChapterPalette Palette;
    std::vector<CharacterRecipe> Characters;

    // One pass of a character's loop sound, in seconds.
    double LoopSeconds() const { return Beats * 60.0 / Tempo; }
};

// Throws an ArtError naming the file when it cannot be read or breaks the recipe's rules.
ChapterRecipe ReadChapterRecipe(const std::filesystem::path& file);
// Every chapter recipe under contentDir in file-name order, or only the one of mode.
std::vector<ChapterRecipe> ReadChapterRecipes(const std::filesystem::path& contentDir,
                                              const std::optional<std::string>& mode);

}  // namespace GlimmoArt
