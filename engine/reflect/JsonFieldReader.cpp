/*
 * Fills a reflected object from a JSON object, reporting problems by path and carrying on so that
 * one pass can collect several. The object announces its fields, and the handler for each asks
 * Member for the matching JSON node: a missing member leaves the field as it was, and an
 * unsuitable one adds an error. Member also notes the names asked for, so members that were not
 * declared can be reported after the walk. Lists and records are read by the same reader, which
 * swaps its current position and then restores it. Paths to scene objects are queued in the
 * caller's list, not resolved here.
 */
#include "engine/reflect/JsonFieldReader.h"

#include <cmath>
#include <limits>

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

using Json = nlohmann::ordered_json;

std::string JsonTypeName(const Json& value) {
    if (value.is_number()) {
        return "number";
    }
    return value.type_name();
}

namespace {
// A JSON number as a float; none when it lies beyond the float range, where a plain conversion
// would be undefined and give infinity at best.
std::optional<float> ToFloat(const Json& node) {
    double number = node.get<double>();
    // The test must come before the cast. For example, 1e39 is finite as a double but above the
    // largest float, about 3.4e38, so it gives none.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}
}  // namespace

// The reader keeps a pointer to the JSON object, so that object must outlive it. A null references
// list makes OnObjectRef reject object paths.
JsonFieldReader::JsonFieldReader(const Json& object, std::string where, ContentErrors& errors,
                                 Resources& resources, std::vector<PendingReference>* references)
    : _object(&object),
      _where(std::move(where)),
      _errors(errors),
      _resources(resources),
      _references(references) {}

// When the JSON is not an object, reflect is not called and the target keeps its values. The
// ignored set holds member names that may appear without being declared as fields.
void JsonFieldReader::Read(const std::function<void(Reflector&)>& reflect,
                           const std::set<std::string>& ignored) {
    if (!_object->is_object()) {
        _errors.Add(_where + ": expected an object, got " + JsonTypeName(*_object));
        return;
    }
    _ignored = ignored;
    reflect(*this);
    // This must follow the walk, because _declared is filled by the handlers' calls to Member.
    ReportUnknownMembers();
}

// Works on the current _object, _path, _declared and _ignored, so OnRecord has to call it before
// it puts the outer ones back.
void JsonFieldReader::ReportUnknownMembers() {
    for (const auto& [key, value] : _object->items()) {
        if (!_declared.contains(key) && !_ignored.contains(key)) {
            // An unknown member c is reported as where.c at the top level, and as where.a.b.c
            // inside a record whose path is a.b.
            _errors.Add(_where + "." + (_path.empty() ? key : _path + "." + key) +
                        ": unknown field");
        }
    }
}

void JsonFieldReader::Fail(const std::string& path, const std::string& problem) {
    _errors.Add(_where + "." + path + ": " + problem);
}

// Returns the JSON node for a field, or null when it is absent, and fills path for error messages.
// With _path "items[2]" and name "size", the path becomes "items[2].size". The name counts as
// declared whether or not the member exists.
const Json* JsonFieldReader::Member(std::string_view name, std::string& path) {
    // An empty name stands for the list element being visited, whose node and path OnList has set.
    // Outside a list _element is null, which handlers treat as a missing member.
    if (name.empty()) {
        path = _path;
        return _element;
    }
    std::string key(name);
    path = _path.empty() ? key : _path + "." + key;
    _declared.insert(key);
    auto it = _object->find(key);
    return it == _object->end() ? nullptr : &*it;
}

void JsonFieldReader::OnBool(std::string_view name, bool& value) {
    std::string path;
    if (const Json* node = Member(name, path)) {
        if (node->is_boolean()) {
            value = node->get<bool>();
        } else {
            Fail(path, "expected a boolean, got " + JsonTypeName(*node));
        }
    }
}

void JsonFieldReader::OnInt(std::string_view name, int32_t& value) {
    std::string path;
    const Json* node = Member(name, path);
    if (!node) {
        return;
    }
    if (node->is_number_integer()) {
        // An unsigned number is read as uint64 first: 18446744073709551615 read as int64 would
        // become -1 and pass the range test. Converting both forms to long double lets one
        // comparison serve them.
        auto number = node->is_number_unsigned() ? static_cast<long double>(node->get<uint64_t>())
                                                 : static_cast<long double>(node->get<int64_t>());
        if (number >= std::numeric_limits<int32_t>::min() &&
            number <= std::numeric_limits<int32_t>::max()) {
            value = static_cast<int32_t>(number);
            return;
        }
        Fail(path, "the number does not fit in 32 bits");
        return;
    }
    // A number written with a fraction or exponent, such as 3.0, is not an integer to nlohmann and
    // is refused here too.
    Fail(path, "expected an integer, got " + JsonTypeName(*node));
}

void JsonFieldReader::OnFloat(std::string_view name, float& value) {
    std::string path;
    if (const Json* node = Member(name, path)) {
        if (!node->is_number()) {
            Fail(path, "expected a number, got " + JsonTypeName(*node));
        } else if (auto number = ToFloat(*node)) {
            value = *number;
        } else {
            Fail(path, "the number does not fit in a float");
        }
    }
}

void JsonFieldReader::OnString(std::string_view name, std::string& value) {
    std::string path;
    if (const Json* node = Member(name, path)) {
        if (node->is_string()) {
            value = node->get<std::string>();
        } else {
            Fail(path, "expected a string, got " + JsonTypeName(*node));
        }
    }
}

void JsonFieldReader::OnOptionalString(std::string_view name, std::optional<std::string>& value) {
    std::string path;
    if (const Json* node = Member(name, path)) {
        // Null clears the value, whereas a missing member leaves it as it was.
        if (node->is_null()) {
            value.reset();
        } else if (node->is_string()) {
            value = node->get<std::string>();
        } else {
            Fail(path, "expected a string or null, got " + JsonTypeName(*node));
        }
    }
}

// Copies between minCount and maxCount numbers to out, which must have room for maxCount. Slots
// beyond the array's length keep what the caller put there. A failure can come after some slots
// are written, so callers pass a local array and use it only when this returns true. Reading stops
// at the first bad element, giving one error per array.
bool JsonFieldReader::ReadFloats(const Json& node, const std::string& path, size_t minCount,
                                 size_t maxCount, float* out) {
    if (!node.is_array() || node.size() < minCount || node.size() > maxCount) {
        Fail(path, "expected an array of " + std::to_string(minCount) +
                       (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                       " numbers");
        return false;
    }
    for (size_t i = 0; i < node.size(); ++i) {
        if (!node[i].is_number()) {
            Fail(path,
                 "expected numbers, element " + std::to_string(i) + " is " + JsonTypeName(node[i]));
            return false;
        }
        auto number = ToFloat(node[i]);
        if (!number) {
            Fail(path, "element " + std::to_string(i) + " does not fit in a float");
            return false;
        }
        out[i] = *number;
    }
    return true;
}

void JsonFieldReader::OnVector2(std::string_view name, Vector2& value) {
    std::string path;
    if (const Json* node = Member(name, path)) {
        float xy[2] = {};
        if (ReadFloats(*node, path, 2, 2, xy)) {
            value = {xy[0], xy[1]};
        }
    }
}

void JsonFieldReader::OnVector3(std::string_view name, Vector3& value) {
    std::string path;
    if (const Json* node = Member(name, path)) {
        // Two numbers set X and Y and leave Z as it was, so "scale": [2, 2] keeps depth 1.
        float xyz[3] = {value.X, value.Y, value.Z};
        if (ReadFloats(*node, path, 2, 3, xyz)) {
            value = {xyz[0], xyz[1], xyz[2]};
        }
    }
}

namespace {
// Reads two hex digits per channel, in either case. "#FF8000" gives red 255/255 = 1, green
// 128/255, about 0.502, and blue 0; the loop runs three times for 7 characters and four times for
// 9.
std::optional<Color> ParseHexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    // Alpha stays 1 when the text has only six digits.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int byte = 0;
        for (char c : text.substr(1 + i * 2, 2)) {
            int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0) {
                return std::nullopt;
            }
            // The first digit ends up as the high one: "80" goes from 8 to 8 * 16 + 0 = 128.
            byte = byte * 16 + digit;
        }
        channels[i] = static_cast<float>(byte) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}
}  // namespace

void JsonFieldReader::OnColor(std::string_view name, Color& value) {
    std::string path;
    const Json* node = Member(name, path);
    if (!node) {
        return;
    }
    if (node->is_string()) {
        if (auto color = ParseHexColor(node->get<std::string>())) {
            value = *color;
        } else {
            Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" +
                           node->get<std::string>() + "\"");
        }
        return;
    }
    // Starting from the current colour means that three numbers leave alpha as it was, unlike six
    // hex digits, which set it to 1.
    float rgba[4] = {value.R, value.G, value.B, value.A};
    if (ReadFloats(*node, path, 3, 4, rgba)) {
        value = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
}

void JsonFieldReader::OnEnum(std::string_view name, const EnumField& field) {
    std::string path;
    const Json* node = Member(name, path);
    if (!node) {
        return;
    }
    if (node->is_string()) {
        const auto text = node->get<std::string>();
        // Names must match exactly, including case; on a mismatch the field is not set and the
        // error lists the accepted names.
        for (const EnumEntry& entry : field.Entries) {
            if (entry.Name == text) {
                field.Set(entry.Value);
                return;
            }
        }
        std::string names;
        for (const EnumEntry& entry : field.Entries) {
            names += (names.empty() ? "" : ", ") + std::string(entry.Name);
        }
        Fail(path, "\"" + text + "\" is not one of " + names);
    } else if (node->is_number_integer()) {
        // An integer goes to the setter as it is, with no look-up among the entries.
        field.Set(node->get<int64_t>());
    } else {
        Fail(path, "expected a name or an integer, got " + JsonTypeName(*node));
    }
}

void JsonFieldReader::OnObjectRef(std::string_view name, const ObjectRefField& field) {
    std::string path;
    const Json* node = Member(name, path);
    if (!node) {
        return;
    }
    // Null takes effect at once, and is accepted even when there is no list to queue references
    // in.
    if (node->is_null()) {
        field.Set(nullptr);
    } else if (!node->is_string()) {
        Fail(path, "expected an object path or null, got " + JsonTypeName(*node));
    } else if (!_references) {
        Fail(path, "cannot refer to a scene object from here");
    } else {
        // Nothing is set at this point. The entry carries the full location, for later messages,
        // together with the object path and the field that is to receive the object.
        _references->push_back({_where + "." + path, node->get<std::string>(), field});
    }
}

void JsonFieldReader::OnAssetRef(std::string_view name, const AssetRefField& field) {
    std::string path;
    const Json* node = Member(name, path);
    if (!node) {
        return;
    }
    if (node->is_null()) {
        field.Clear();
    } else if (!node->is_string()) {
        // The string test has to come first, since nlohmann's get throws when asked for a string
        // from another type. Load runs as part of the next condition, and a false result is
        // reported as an asset that was not found.
        Fail(path, "expected an asset name or null, got " + JsonTypeName(*node));
    } else if (!field.Load(_resources, node->get<std::string>())) {
        Fail(path,
             "no " + std::string(field.AssetType) + " named '" + node->get<std::string>() + "'");
    }
}

void JsonFieldReader::OnList(std::string_view name, const ListField& field) {
    std::string path;
    const Json* node = Member(name, path);
    if (!node) {
        return;
    }
    if (!node->is_array()) {
        Fail(path, "expected an array, got " + JsonTypeName(*node));
        return;
    }
    // Resizing comes first so that every index visited below has an element; an empty array
    // resizes the list to 0 and visits nothing.
    field.Resize(node->size());
    // The outer path and element are saved because lists can nest, and an outer list still needs
    // its own after an inner one is done.
    std::string outerPath = std::exchange(_path, {});
    const Json* outerElement = _element;
    for (size_t i = 0; i < node->size(); ++i) {
        // Built from this list's own path each time, not from _path, which the previous round has
        // changed: "points" gives "points[0]", then "points[1]".
        _path = path + "[" + std::to_string(i) + "]";
        _element = &(*node)[i];
        field.VisitElement(i, *this);
    }
    _path = std::move(outerPath);
    _element = outerElement;
}

void JsonFieldReader::OnRecord(std::string_view name, const RecordField& field) {
    std::string path;
    const Json* node = Member(name, path);
    if (!node) {
        return;
    }
    if (!node->is_object()) {
        Fail(path, "expected an object, got " + JsonTypeName(*node));
        return;
    }
    // Read the record as an object of its own, then come back to this one.
    const Json* outerObject = std::exchange(_object, node);
    // The record starts with empty sets, so a name declared or ignored in the outer object does
    // not hide an unknown member of the same name here.
    std::set<std::string> outerDeclared = std::exchange(_declared, {});
    std::set<std::string> outerIgnored = std::exchange(_ignored, {});
    std::string outerPath = std::exchange(_path, path);
    // Cleared so that an empty name used inside the record cannot pick up the element of an
    // enclosing list.
    const Json* outerElement = std::exchange(_element, nullptr);
    field.Visit(*this);
    // Checks the record's own members, so it has to run before the outer state returns.
    ReportUnknownMembers();
    _object = outerObject;
    _declared = std::move(outerDeclared);
    _ignored = std::move(outerIgnored);
    _path = std::move(outerPath);
    _element = outerElement;
}

// Reads a description that stands apart from any scene. The type registry is empty and the
// reference list is null, so an object path is reported as an error while a null reference is
// still accepted. The file's name starts each error's location, and its folder is handed to the
// Resources made for this one call.
void ReadPlainRecord(const nlohmann::ordered_json& description, const std::filesystem::path& file,
                     Logger& log, const std::function<void(Reflector&)>& reflect,
                     ContentErrors& errors) {
    TypeRegistry noTypes;
    Resources noAssets(file.parent_path(), noTypes, log);
    JsonFieldReader(description, file.string(), errors, noAssets, nullptr).Read(reflect);
}

}  // namespace Engine
