/*
 * Loads a JSON file and walks it through small readers, each pairing a node with its path from the
 * root. Load returns a document whose root is an object; Member and Element step down and lengthen
 * the path; the value methods check the type before converting. Problems these readers detect go
 * through Fail, so the error carries the file and a path such as `a.b[2]`.
 */
#include "tools/glimmo-stage/RecipeReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/glimmo-stage/RecipeError.h"

namespace GlimmoStage {

namespace {

const char* TypeName(const nlohmann::ordered_json& node) {
    return node.is_number() ? "number" : node.type_name();
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

RecipeReader::Json RecipeReader::Load(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw RecipeError(file, "cannot be read");
    }
    std::stringstream text;
    text << stream.rdbuf();
    // With exceptions switched off, a syntax error comes back as a discarded value, to be reported
    // as a RecipeError. An empty file ends up there too.
    Json document = Json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) {
        throw RecipeError(file, "is not valid JSON");
    }
    if (!document.is_object()) {
        throw RecipeError(file, std::string("expected a JSON object, got ") + TypeName(document));
    }
    return document;
}

RecipeReader::RecipeReader(const std::filesystem::path& file, const Json& node, std::string path)
    : _file(file), _node(node), _path(std::move(path)) {}

void RecipeReader::Fail(const std::string& problem) const {
    // Always throws, so callers go on to convert or dereference without a further test. The root's
    // path is empty and gets no prefix.
    throw RecipeError(_file, (_path.empty() ? "" : _path + ": ") + problem);
}

RecipeReader RecipeReader::Member(const std::string& key) const {
    if (!_node.is_object()) {
        Fail(std::string("expected an object, got ") + TypeName(_node));
    }
    std::string path = _path.empty() ? key : _path + "." + key;
    auto member = _node.find(key);
    if (member == _node.end()) {
        // This reader exists only to make the message name the absent key; its node is still the
        // parent.
        RecipeReader(_file, _node, path).Fail("missing");
    }
    return RecipeReader(_file, *member, std::move(path));
}

RecipeReader RecipeReader::Element(size_t index) const {
    // Type and range are left to at(), which throws the library's own exception, not a
    // RecipeError; calling Size() first and staying below it avoids that.
    return RecipeReader(_file, _node.at(index), _path + "[" + std::to_string(index) + "]");
}

size_t RecipeReader::Size() const {
    if (!_node.is_array()) {
        Fail(std::string("expected an array, got ") + TypeName(_node));
    }
    return _node.size();
}

std::string RecipeReader::String() const {
    if (!_node.is_string()) {
        Fail(std::string("expected a string, got ") + TypeName(_node));
    }
    std::string text = _node.get<std::string>();
    if (text.empty()) {
        Fail("is empty");
    }
    return text;
}

std::string RecipeReader::Name() const {
    std::string name = String();
    // Both consist of allowed characters, so the loop below would accept them.
    bool safe = name != "." && name != "..";
    for (char c : name) {
        safe = safe && IsNameCharacter(c);
    }
    if (!safe) {
        Fail("\"" + name + "\" is not a valid name (letters, digits, '_', '-', '.')");
    }
    return name;
}

bool RecipeReader::Bool() const {
    if (!_node.is_boolean()) {
        Fail(std::string("expected true or false, got ") + TypeName(_node));
    }
    return _node.get<bool>();
}

double RecipeReader::Number() const {
    // The type test comes first because get<double>() throws on a string, array or object.
    if (!_node.is_number() || !std::isfinite(_node.get<double>())) {
        Fail(std::string("expected a number, got ") + TypeName(_node));
    }
    return _node.get<double>();
}

Colour RecipeReader::ColourValue() const {
    std::string text = String();
    auto colour = Colour::Parse(text);
    if (!colour) {
        Fail("\"" + text + "\" is not a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    return *colour;
}

}  // namespace GlimmoStage
