#pragma once

#include <filesystem>

#include "tools/glimmo-synth/ChapterRecipe.h"
#include "tools/glimmo-synth/SoundRecipe.h"

namespace GlimmoSynth {

// recipes/sound/MenuTheme.theme.json: the menus' own quiet loop. One file holds what a chapter
// and its sound recipe hold between them: the song's frame (mode, tempo, beats, key, scale), its
// chords and its parts, each naming the part it plays ("part": "pad"), and the loudness the
// finished clip is brought to.
struct ThemeRecipe {
    ChapterRecipe Song;  // its characters are the theme's parts
    SoundRecipe Sound;
    double Loudness = -18.0;  // LUFS integrated, the clip
};

std::filesystem::path ThemeRecipeFile(const std::filesystem::path& content);

ThemeRecipe ReadThemeRecipe(const std::filesystem::path& file);

}  // namespace GlimmoSynth
