/*
 * Turns chapter recipe files into checked ChapterRecipe values, so that the painting code can use
 * them without testing them again. ReadChapterRecipe works from the root object down through the
 * palette and each character, passing along a path such as "characters[2].look" so that a failure
 * names the exact spot. Rules within one file are checked there, while ReadChapterRecipes adds
 * those between a file and its name or its neighbours. The code after each check counts on
 * recipe.Fail not returning.
 */
#include "ChapterRecipe.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ArtError.h"
#include "JsonRecipe.h"

namespace GlimmoArt {

namespace {

using Json = JsonRecipe::Json;

// Names become file names of the generated content, so they keep to what the engine accepts
// in a name and may not leave their folder.
bool IsSafeName(const std::string& name) {
    // The character test below accepts dots and is true for an empty name, so these three are
    // refused first.
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // Plain ranges give the same answer in every locale and refuse accented letters, whose UTF-8
    // bytes lie outside them.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

ChapterPalette ReadPalette(const JsonRecipe& recipe, const Json& root) {
    const Json& palette = recipe.Object(root, "", "palette");
    ChapterPalette result;
    result.Background =
        recipe.Hex(recipe.Member(palette, "palette", "background"), "palette.background");
    result.Floor = recipe.Hex(recipe.Member(palette, "palette", "floor"), "palette.floor");
    result.Light = recipe.Hex(recipe.Member(palette, "palette", "light"), "palette.light");
    const Json& accents = recipe.Array(palette, "palette", "accents");
    // ChapterPalette::Accent takes its index modulo the number of accents, which would divide by
    // zero on an empty list.
    if (accents.empty()) {
        recipe.Fail("palette.accents", "needs at least one colour");
    }
    for (size_t i = 0; i < accents.size(); ++i) {
        result.Accents.push_back(
            recipe.Hex(accents[i], "palette.accents[" + std::to_string(i) + "]"));
    }
    return result;
}

// A body grown or shrunk further than this no longer fits its sprite cell or its costume.
constexpr double LeastBodyScale = 0.7, MostBodyScale = 1.3;

double ReadBodyScale(const JsonRecipe& recipe, const Json& look, const std::string& path,
                     const char* key) {
    // The scale is optional: without the key the body keeps its shape's own size.
    if (!look.contains(key)) {
        return 1;
    }
    double scale = recipe.Number(look, path, key);
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    // The message spells out both limits, so it has to change along with the constants.
    if (!(scale >= LeastBodyScale && scale <= MostBodyScale)) {
        recipe.Fail(JsonRecipe::Join(path, key), "must be a number from 0.7 to 1.3");
    }
    return scale;
}

CharacterLookRecipe ReadLook(const JsonRecipe& recipe, const Json& character,
                             const std::string& path) {
    const Json& node = recipe.Object(character, path, "look");
    std::string where = path + ".look";
    CharacterLookRecipe look;
    look.Body = recipe.Named<BodyShape>(node, where, "body", BodyShapeNames, "body shape");
    look.Width = ReadBodyScale(recipe, node, where, "width");
    look.Height = ReadBodyScale(recipe, node, where, "height");
    look.BodyColour = recipe.Hex(recipe.Member(node, where, "colour"), where + ".colour");
    return look;
}

CharacterRecipe ReadCharacter(const JsonRecipe& recipe, const Json& node, const std::string& path) {
    if (!node.is_object()) {
        recipe.Fail(path, "a character must be an object");
    }
    CharacterRecipe character;
    character.Id = recipe.Text(node, path, "id");
    // The id goes into sprite and controller names, whereas the display name below is not held to
    // this rule.
    if (!IsSafeName(character.Id)) {
        recipe.Fail(path + ".id",
                    "\"" + character.Id + "\" must be letters, digits, '_', '-' or '.' only");
    }
    character.Name = recipe.Text(node, path, "name");
    character.Family = recipe.Named<Role>(node, path, "role", RoleNames, "role");
    character.Part = recipe.Text(node, path, "part");
    character.Piece = recipe.Named<Costume>(node, path, "costume", CostumeNames, "costume");
    character.Look = ReadLook(recipe, node, path);
    character.Sound2 = recipe.Flag(node, path, "sound2");
    return character;
}

}  // namespace

ChapterRecipe ReadChapterRecipe(const std::filesystem::path& file) {
    JsonRecipe recipe(file);
    const Json& root = recipe.Root();
    ChapterRecipe chapter;
    chapter.File = file;
    chapter.Mode = recipe.Text(root, "", "mode");
    if (!IsSafeName(chapter.Mode)) {
        recipe.Fail("mode", "\"" + chapter.Mode + "\" must be letters, digits, '_', '-' or '.'");
    }
    chapter.Title = recipe.Text(root, "", "title");
    chapter.Tempo = recipe.Number(root, "", "tempo");
    // LoopSeconds divides by the tempo, so zero must not get through.
    if (!(chapter.Tempo > 0)) {
        recipe.Fail("tempo", "must be a positive number of beats per minute");
    }
    double beats = recipe.Number(root, "", "beats");
    // Checked while still a double, because casting an out-of-range value to int is undefined. 16
    // passes; 7.5 differs from its floor and is refused.
    if (!(beats >= 1) || beats != std::floor(beats) || beats > 1024) {
        recipe.Fail("beats", "must be a whole number of beats, at least 1");
    }
    chapter.Beats = static_cast<int>(beats);
    chapter.Palette = ReadPalette(recipe, root);
    const Json& characters = recipe.Array(root, "", "characters");
    if (characters.empty()) {
        recipe.Fail("characters", "needs at least one character");
    }
    std::set<std::string> ids;
    std::set<Costume> costumes;
    for (size_t i = 0; i < characters.size(); ++i) {
        std::string path = "characters[" + std::to_string(i) + "]";
        CharacterRecipe character = ReadCharacter(recipe, characters[i], path);
        // insert reports false in second when the id is already in the set, so the later of two
        // equal characters gets the blame.
        if (!ids.insert(character.Id).second) {
            recipe.Fail(path + ".id", "\"" + character.Id + "\" is used by an earlier character");
        }
        // Two characters of a chapter in one costume look alike in the tray.
        if (!costumes.insert(character.Piece).second) {
            // The costume's enum value indexes CostumeNames, so that table must stay in the enum's
            // order.
            recipe.Fail(path + ".costume",
                        "\"" + std::string(CostumeNames[static_cast<size_t>(character.Piece)]) +
                            "\" is worn by an earlier character");
        }
        chapter.Characters.push_back(std::move(character));
    }
    return chapter;
}

std::vector<ChapterRecipe> ReadChapterRecipes(const std::filesystem::path& contentDir,
                                              const std::optional<std::string>& mode) {
    std::filesystem::path folder = contentDir / "recipes" / "chapters";
    if (mode) {
        std::filesystem::path file = folder / (*mode + ".chapter.json");
        ChapterRecipe chapter = ReadChapterRecipe(file);
        // The file was found by its name, so a different mode inside would hand the caller a
        // chapter it did not ask for.
        if (chapter.Mode != *mode) {
            throw ArtError(file.string() + ": mode: is \"" + chapter.Mode + "\", not \"" + *mode +
                           "\" as its file name says");
        }
        return {chapter};
    }
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error_code forms report instead of throwing. A folder that cannot be opened, or a failed
    // step, ends the loop and leaves error set for the check after it.
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        // ".chapter.json" is 13 characters long, so a file named just that, with nothing before
        // it, is passed over.
        if (name.size() > 13 && name.ends_with(".chapter.json")) {
            files.push_back(it->path());
        }
    }
    if (error) {
        throw ArtError(folder.string() + ": cannot be read: " + error.message());
    }
    if (files.empty()) {
        throw ArtError(folder.string() + ": holds no chapter recipe (*.chapter.json)");
    }
    // Directory order differs between machines; file-name order does not.
    std::sort(files.begin(), files.end());
    std::vector<ChapterRecipe> chapters;
    std::set<std::string> modes;
    for (const auto& file : files) {
        chapters.push_back(ReadChapterRecipe(file));
        // WriteChapterArt names its sheet after the mode, so two recipes sharing one would write
        // to the same name.
        if (!modes.insert(chapters.back().Mode).second) {
            throw ArtError(file.string() + ": mode: \"" + chapters.back().Mode +
                           "\" is also the mode of another recipe");
        }
    }
    return chapters;
}

}  // namespace GlimmoArt
