/*
 * Reads looks.json into a LookRecipe, stopping with an ArtError at the first broken rule.
 * ReadLookRecipe walks the root and gives each role to ReadRole, which takes its step lists from
 * Steps, and each chapter to ReadChapter. Paths are built up along the way so that messages name
 * the exact member. Later lookups use the filled struct alone, with the default chapter standing
 * in for modes the file doesn't list.
 */
#include "LookRecipe.h"

#include "JsonRecipe.h"

namespace GlimmoArt {

namespace {

using Json = JsonRecipe::Json;

std::array<double, DanceSteps> Steps(const JsonRecipe& recipe, const Json& object,
                                     const std::string& path, const char* key) {
    const Json& list = recipe.Array(object, path, key);
    std::string where = JsonRecipe::Join(path, key);
    if (list.size() != DanceSteps) {
        recipe.Fail(where, "needs " + std::to_string(DanceSteps) + " values, one per step");
    }
    std::array<double, DanceSteps> steps{};
    for (size_t i = 0; i < DanceSteps; ++i) {
        // Both ends are allowed. A fourth value of 1.2 in a role's mouth list fails at "mouth[3]"
        // under that role's path, as the index counts from 0.
        if (!list[i].is_number() || !(list[i].get<double>() >= 0 && list[i].get<double>() <= 1)) {
            recipe.Fail(where + "[" + std::to_string(i) + "]", "must be a number from 0 to 1");
        }
        steps[i] = list[i].get<double>();
    }
    return steps;
}

RoleLook ReadRole(const JsonRecipe& recipe, const Json& roles, Role role) {
    std::string name(NameOf(role));
    const Json& node = recipe.Object(roles, "roles", name.c_str());
    std::string path = "roles." + name;
    RoleLook look;
    look.Shape = recipe.Named<BodyShape>(node, path, "shape", BodyShapeNames, "body shape");
    look.Mouth = Steps(recipe, node, path, "mouth");
    look.Squint = Steps(recipe, node, path, "squint");
    return look;
}

ChapterLook ReadChapter(const JsonRecipe& recipe, const Json& node, const std::string& path) {
    // Entries of "chapters" arrive here unchecked from the loop over its items; only the default
    // chapter has already passed through Object.
    if (!node.is_object()) {
        recipe.Fail(path, "must be an object");
    }
    ChapterLook look;
    look.Backdrop = recipe.Named<BackdropTheme>(node, path, "backdrop", BackdropNames, "backdrop");
    look.Floor = recipe.Named<FloorPattern>(node, path, "floor", FloorNames, "floor");
    return look;
}

}  // namespace

const ChapterLook& LookRecipe::OfChapter(std::string_view mode) const {
    auto found = Chapters.find(mode);
    // The result refers into this LookRecipe, so it is valid only while that lives and its entry
    // stays.
    return found == Chapters.end() ? DefaultChapter : found->second;
}

std::filesystem::path LookRecipeFile(const std::filesystem::path& contentDir) {
    return contentDir / "recipes" / "art" / "looks.json";
}

LookRecipe ReadLookRecipe(const std::filesystem::path& contentDir) {
    JsonRecipe recipe(LookRecipeFile(contentDir));
    const Json& root = recipe.Root();
    LookRecipe looks;
    looks.File = recipe.File();
    const Json& roles = recipe.Object(root, "", "roles");
    // Each look is stored at its role's enum value, the index Of() uses, so RoleNames must follow
    // the enum's order and fit within Roles. A role absent from the file fails the read.
    for (size_t i = 0; i < RoleNames.size(); ++i) {
        looks.Roles[i] = ReadRole(recipe, roles, static_cast<Role>(i));
    }
    looks.DefaultChapter =
        ReadChapter(recipe, recipe.Object(root, "", "defaultChapter"), "defaultChapter");
    // The "chapters" member must be present but may be empty; then each mode gets the default.
    for (const auto& [mode, node] : recipe.Object(root, "", "chapters").items()) {
        looks.Chapters[mode] = ReadChapter(recipe, node, "chapters." + mode);
    }
    return looks;
}

}  // namespace GlimmoArt
