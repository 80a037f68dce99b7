#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Colour.h"

namespace GlimmoArt {

// "a, b, c": for messages that list what is allowed.
template <size_t N>
std::string Listed(const std::array<std::string_view, N>& names) {
    std::string text;
    for (std::string_view name : names) {
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

// A recipe file's JSON with readers that throw an ArtError naming the file and the member when
// something is missing or of the wrong kind.
class JsonRecipe {
public:
    using Json = nlohmann::json;

    // Reads and parses the file; an ArtError when it is missing or not JSON.
    explicit JsonRecipe(std::filesystem::path file);

    const Json& Root() const { return _root; }
    const std::filesystem::path& File() const { return _file; }

    // Members of object, at path (for messages, e.g. "characters[2]").
    const Json& Member(const Json& object, const std::string& path, const char* key) const;
    const Json& Object(const Json& object, const std::string& path, const char* key) const;
    const Json& Array(const Json& object, const std::string& path, const char* key) const;
    std::string Text(const Json& object, const std::string& path, const char* key) const;
    double Number(const Json& object, const std::string& path, const char* key) const;
    bool Flag(const Json& object, const std::string& path, const char* key) const;
    Colour Hex(const Json& value, const std::string& path) const;

    // The member's text as one of `names`, the enum value at its index; an unknown name fails,
    // listing the known ones ("unknown WHAT "x" (known: a, b, c)").
    template <class T, size_t N>
    T Named(const Json& object, const std::string& path, const char* key,
            const std::array<std::string_view, N>& names, const char* what) const {
        std::string name = Text(object, path, key);
        for (size_t i = 0; i < N; ++i) {
            if (names[i] == name) {
                return static_cast<T>(i);
            }
        }
        Fail(Join(path, key),
             "unknown " + std::string(what) + " \"" + name + "\" (known: " + Listed(names) + ")");
    }

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const;

    static std::string Join(const std::string& path, const std::string& member) {
        return path.empty() ? member : path + "." + member;
    }

private:
    std::filesystem::path _file;
    Json _root;
};

}  // namespace GlimmoArt
