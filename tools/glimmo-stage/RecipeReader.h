#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/glimmo-stage/Colour.h"

namespace GlimmoStage {

// Reads members of a recipe's JSON object, each problem a RecipeError naming the file and the
// member's path ("palette.accents[1]").
class RecipeReader {
public:
    using Json = nlohmann::ordered_json;

    // Parses the file; a RecipeError when it cannot be read or is not a JSON object.
    static Json Load(const std::filesystem::path& file);

    RecipeReader(const std::filesystem::path& file, const Json& node, std::string path = "");

    RecipeReader Member(const std::string& key) const;
    RecipeReader Element(size_t index) const;
    size_t Size() const;

    std::string String() const;
    // A name an asset or scene may have: letters, digits, '_', '-' and '.', not "." or "..".
    std::string Name() const;
    bool Bool() const;
    double Number() const;
    Colour ColourValue() const;

    [[noreturn]] void Fail(const std::string& problem) const;

private:
    const std::filesystem::path& _file;
    const Json& _node;
    std::string _path;
};

}  // namespace GlimmoStage
