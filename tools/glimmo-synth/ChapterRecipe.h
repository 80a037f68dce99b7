#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/glimmo-synth/MusicTheory.h"

namespace GlimmoSynth {

struct CharacterRecipe {
    std::string Id;    // e.g. "Mode1_Kick"; its loops are audio/Id_A.wav and audio/Id_B.wav
    std::string Role;  // beats, bass, harmony, melody, voices, effects
    std::string Part;  // what the synthesiser plays
    bool Sound2 = false;
};

// What the synthesiser needs of a chapter recipe (recipes/chapters/ModeN.chapter.json).
struct ChapterRecipe {
    std::filesystem::path File;
    std::string Mode;
    int Tempo = 0;
    int Beats = 0;
    MusicalKey Key;
    std::vector<CharacterRecipe> Characters;

    // beats * 60 / tempo seconds at 48 kHz; the recipe is refused unless this is whole.
    int64_t LoopFrames() const;
};

ChapterRecipe ReadChapterRecipe(const std::filesystem::path& file);

// The song's frame alone from a recipe's object: its mode, tempo, beats and key, checked as a
// chapter's are; no characters.
ChapterRecipe ReadSongFrame(const std::filesystem::path& file, const nlohmann::json& json);

// recipes/chapters/*.chapter.json in name order.
std::vector<std::filesystem::path> ChapterRecipeFiles(const std::filesystem::path& content);

}  // namespace GlimmoSynth
