/*
 * Turns a chapter's JSON into a ChapterRecipe and refuses it with a RecipeError at the first thing
 * that is wrong. ReadChapterRecipe loads the file, lets ReadSongFrame check mode, tempo, beats and
 * key, then passes each entry of 'characters' through ReadCharacter. ReadSongFrame also stands
 * alone for callers that hold a JSON object and need no characters. A recipe that comes back has
 * passed the whole-samples check, which LoopFrames relies on when it divides.
 */
#include "tools/glimmo-synth/ChapterRecipe.h"

#include <algorithm>
#include <set>

#include "tools/glimmo-synth/Instrument.h"
#include "tools/glimmo-synth/JsonFile.h"
#include "tools/glimmo-synth/RecipeError.h"

namespace GlimmoSynth {

namespace {

constexpr int64_t Rate = 48000;

// `where` goes in front of the message to name the entry at fault, and is empty for fields of the
// recipe itself. A missing field, a wrong type and an empty string all end in the same error.
std::string Text(const std::filesystem::path& file, const nlohmann::json& object,
                 const std::string& name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
        throw RecipeError(file, where + "'" + name + "' must be a non-empty string");
    }
    return it->get<std::string>();
}

int WholeNumber(const std::filesystem::path& file, const nlohmann::json& object,
                const std::string& name) {
    auto it = object.find(name);
    // Only a JSON integer passes, so 120 is accepted and 120.0 is refused. The cap of 1000 also
    // keeps Beats * 60 at 60000 or less, well inside an int.
    if (it == object.end() || !it->is_number_integer() || it->get<int64_t>() <= 0 ||
        it->get<int64_t>() > 1000) {
        throw RecipeError(file, "'" + name + "' must be a whole number from 1 to 1000");
    }
    return it->get<int>();
}

CharacterRecipe ReadCharacter(const std::filesystem::path& file, const nlohmann::json& entry,
                              size_t index) {
    std::string where = "character " + std::to_string(index) + ": ";
    if (!entry.is_object()) {
        throw RecipeError(file, where + "must be an object");
    }
    CharacterRecipe character;
    // Until the id is read, an error can name the character only by its index; after this it names
    // the id.
    character.Id = Text(file, entry, "id", where);
    where = "character '" + character.Id + "': ";
    character.Role = Text(file, entry, "role", where);
    character.Part = Text(file, entry, "part", where);
    static const std::set<std::string> roles = {"beats",  "bass",   "harmony",
                                                "melody", "voices", "effects"};
    if (!roles.contains(character.Role)) {
        throw RecipeError(file, where + "unknown role '" + character.Role + "'");
    }
    if (!FindPartKind(character.Part)) {
        throw RecipeError(file, where + "unknown part '" + character.Part + "'");
    }
    auto sound2 = entry.find("sound2");
    if (sound2 != entry.end() && !sound2->is_boolean()) {
        throw RecipeError(file, where + "'sound2' must be true or false");
    }
    character.Sound2 = sound2 != entry.end() && sound2->get<bool>();
    return character;
}

}  // namespace

int64_t ChapterRecipe::LoopFrames() const {
    // Tempo must not be zero, as it is in a default ChapterRecipe. 32 beats at 120 give 32 * 60 *
    // 48000 / 120 = 768000 frames, or 16 seconds.
    return Beats * 60 * Rate / Tempo;
}

ChapterRecipe ReadSongFrame(const std::filesystem::path& file, const nlohmann::json& json) {
    if (!json.is_object()) {
        throw RecipeError(file, "must hold a JSON object");
    }
    ChapterRecipe chapter;
    chapter.File = file;
    chapter.Mode = Text(file, json, "mode", "");
    chapter.Tempo = WholeNumber(file, json, "tempo");
    chapter.Beats = WholeNumber(file, json, "beats");
    // 32 beats at 110 leave a remainder of 20 and are refused, since LoopFrames would drop the
    // fraction.
    if ((chapter.Beats * 60 * Rate) % chapter.Tempo != 0) {
        throw RecipeError(file, "a loop of " + std::to_string(chapter.Beats) + " beats at " +
                                    std::to_string(chapter.Tempo) +
                                    " BPM is not a whole number of samples at 48 kHz");
    }
    std::string tonic = Text(file, json, "key", "");
    std::string scale = Text(file, json, "scale", "");
    std::optional<MusicalKey> key = MakeKey(tonic, scale);
    if (!key) {
        throw RecipeError(file, "cannot make a key of '" + tonic + "' '" + scale + "'");
    }
    chapter.Key = *key;
    return chapter;
}

ChapterRecipe ReadChapterRecipe(const std::filesystem::path& file) {
    nlohmann::json json = ReadJsonFile(file);
    ChapterRecipe chapter = ReadSongFrame(file, json);
    auto characters = json.find("characters");
    if (characters == json.end() || !characters->is_array() || characters->empty()) {
        throw RecipeError(file, "'characters' must be a non-empty array");
    }
    std::set<std::string> ids;
    for (size_t i = 0; i < characters->size(); ++i) {
        CharacterRecipe character = ReadCharacter(file, (*characters)[i], i);
        if (!ids.insert(character.Id).second) {
            throw RecipeError(file, "character '" + character.Id + "' appears twice");
        }
        chapter.Characters.push_back(std::move(character));
    }
    return chapter;
}

std::vector<std::filesystem::path> ChapterRecipeFiles(const std::filesystem::path& content) {
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(content / "recipes" / "chapters", error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with(".chapter.json")) {
            files.push_back(entry.path());
        }
    }
    // The directory iterator promises no order, so the sort is what makes the list repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace GlimmoSynth
