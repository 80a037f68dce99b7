/*
 * Reads the menu theme's single JSON file into the two recipes that a chapter keeps apart. The
 * frame is read first, then the parts become the song's characters, and only then is the rest
 * parsed as a sound recipe against that song.
 */
#include "tools/glimmo-synth/ThemeRecipe.h"

#include <cmath>

#include "tools/glimmo-synth/Instrument.h"
#include "tools/glimmo-synth/JsonFile.h"
#include "tools/glimmo-synth/RecipeError.h"

namespace GlimmoSynth {

namespace {

using nlohmann::json;

// Its parts as the song's characters, and the parts' entries as a sound recipe reads them.
json TakeParts(const std::filesystem::path& file, json& parts, ChapterRecipe& song) {
    // A missing "parts" also ends here, since indexing it in the caller creates a null.
    if (!parts.is_object() || parts.empty()) {
        throw RecipeError(file, "'parts' must be an object with at least one part");
    }
    for (auto& [id, entry] : parts.items()) {
        const json* part = entry.is_object() && entry.contains("part") ? &entry["part"] : nullptr;
        if (!part || !part->is_string() || !FindPartKind(part->get<std::string>())) {
            throw RecipeError(file, id + ": 'part' must name a part the synthesiser plays");
        }
        // The kind is copied out before the erase below, which would leave the part pointer
        // dangling.
        song.Characters.push_back({id, "", part->get<std::string>(), false});
        entry.erase("part");
    }
    return parts;
}

}  // namespace

std::filesystem::path ThemeRecipeFile(const std::filesystem::path& content) {
    return content / "recipes" / "sound" / "MenuTheme.theme.json";
}

ThemeRecipe ReadThemeRecipe(const std::filesystem::path& file) {
    json root = ReadJsonFile(file);
    ThemeRecipe theme;
    theme.Song = ReadSongFrame(file, root);
    theme.Song.File = file;
    const auto loudness = root.find("loudness");
    // The type is tested before any get, and both bounds are allowed.
    if (loudness == root.end() || !loudness->is_number() ||
        !std::isfinite(loudness->get<double>()) || loudness->get<double>() < -40 ||
        loudness->get<double>() > -10) {
        throw RecipeError(file, "'loudness' must be a number of LUFS from -40 to -10");
    }
    theme.Loudness = loudness->get<double>();
    // Works on a copy with the frame's keys removed, so the sound parser meets only its own;
    // "mode" is left in.
    json sound = root;
    for (const char* frame : {"tempo", "beats", "key", "scale", "loudness"}) {
        sound.erase(frame);
    }
    // Must precede ParseSoundRecipe, because it fills in theme.Song's characters.
    sound["parts"] = TakeParts(file, sound["parts"], theme.Song);
    theme.Sound = ParseSoundRecipe(file, sound, theme.Song);
    return theme;
}

}  // namespace GlimmoSynth
