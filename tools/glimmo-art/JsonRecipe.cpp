/*
 * Loads one JSON file and hands out its members with their kind checked. The constructor leaves a
 * parsed root object or throws. The readers then take an object from that tree, its path, which
 * serves just for messages, and a key: Member does the lookup, the typed readers add the kind
 * check, and Fail turns a problem into an ArtError, so a reader that returns has a usable value.
 */
#include "JsonRecipe.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "ArtError.h"

namespace GlimmoArt {

JsonRecipe::JsonRecipe(std::filesystem::path file) : _file(std::move(file)) {
    std::ifstream stream(_file, std::ios::binary);
    if (!stream) {
        throw ArtError(_file.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << stream.rdbuf();
    try {
        _root = Json::parse(text.str());
    } catch (const Json::parse_error& error) {
        // The parser's message carries the line and column; its "[json.exception…]" tag is
        // noise here.
        std::string what = error.what();
        // Cuts after the first "] "; a message without such a tag is kept whole.
        if (auto tag = what.find("] "); tag != std::string::npos) {
            what = what.substr(tag + 2);
        }
        throw ArtError(_file.string() + ": not valid JSON: " + what);
    }
    // Valid JSON can still be a list or a bare number; refusing it here lets callers read keys
    // from Root() straight away.
    if (!_root.is_object()) {
        throw ArtError(_file.string() + ": must hold a JSON object");
    }
}

// An empty path stands for the root, so the message goes straight from file name to problem. The
// throw is what lets the readers go on without a fallback value.
void JsonRecipe::Fail(const std::string& path, const std::string& problem) const {
    throw ArtError(_file.string() + ": " + (path.empty() ? "" : path + ": ") + problem);
}

const JsonRecipe::Json& JsonRecipe::Member(const Json& object, const std::string& path,
                                           const char* key) const {
    // A missing key is reported at the parent's path, while the typed readers report a wrong kind
    // at the member's own path. The returned reference points into the tree held here, so it must
    // not outlive this JsonRecipe.
    auto member = object.find(key);
    if (member == object.end()) {
        Fail(path, std::string("needs \"") + key + "\"");
    }
    return *member;
}

const JsonRecipe::Json& JsonRecipe::Object(const Json& object, const std::string& path,
                                           const char* key) const {
    const Json& value = Member(object, path, key);
    if (!value.is_object()) {
        Fail(Join(path, key), "must be an object");
    }
    return value;
}

const JsonRecipe::Json& JsonRecipe::Array(const Json& object, const std::string& path,
                                          const char* key) const {
    const Json& value = Member(object, path, key);
    if (!value.is_array()) {
        Fail(Join(path, key), "must be a list");
    }
    return value;
}

std::string JsonRecipe::Text(const Json& object, const std::string& path, const char* key) const {
    const Json& value = Member(object, path, key);
    if (!value.is_string()) {
        Fail(Join(path, key), "must be a string");
    }
    return value.get<std::string>();
}

double JsonRecipe::Number(const Json& object, const std::string& path, const char* key) const {
    const Json& value = Member(object, path, key);
    // The kind test comes first because get<double>() throws the JSON library's own error on a
    // string or list. Whole numbers pass too.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        Fail(Join(path, key), "must be a number");
    }
    return value.get<double>();
}

bool JsonRecipe::Flag(const Json& object, const std::string& path, const char* key) const {
    const Json& value = Member(object, path, key);
    if (!value.is_boolean()) {
        Fail(Join(path, key), "must be true or false");
    }
    return value.get<bool>();
}

Colour JsonRecipe::Hex(const Json& value, const std::string& path) const {
    // Takes the value itself rather than a key, so a list element can be checked as well. A
    // non-string and unreadable text both leave this empty and share one message.
    std::optional<Colour> colour;
    if (value.is_string()) {
        colour = Colour::FromHex(value.get<std::string>());
    }
    if (!colour) {
        Fail(path, "must be a colour \"#rrggbb\"");
    }
    return *colour;
}

}  // namespace GlimmoArt
