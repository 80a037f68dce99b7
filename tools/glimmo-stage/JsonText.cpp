/*
 * Turns a JSON tree into text by recursion: each value is first rendered on one line, and an array
 * or object is opened up only when that rendering does not fit. A nested value is rendered again
 * at each level that opens, since its own indent and key decide whether it fits.
 */
#include "tools/glimmo-stage/JsonText.h"

namespace GlimmoStage {

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t LineWidth = 100;
constexpr size_t IndentWidth = 4;

std::string OneLine(const Json& value) {
    if (!value.is_structured()) {
        return value.dump();
    }
    const bool object = value.is_object();
    std::string text = object ? "{" : "[";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        text += first ? "" : ", ";
        first = false;
        if (object) {
            // Dumping the key as a JSON string adds its quotes and escapes.
            text += Json(it.key()).dump() + ": ";
        }
        text += OneLine(it.value());
    }
    return text + (object ? "}" : "]");
}

// `used` is how much of the line the value's key and indent take already.
void Write(const Json& value, size_t indent, size_t used, std::string& out) {
    std::string line = OneLine(value);
    // Scalars and empty containers stay whole at any length. The 1 leaves room for a following
    // comma: at indent 4 after `"offset": `, used is 14, so up to 85 characters still fit.
    if (!value.is_structured() || value.empty() || used + line.size() + 1 <= LineWidth) {
        out += line;
        return;
    }
    const bool object = value.is_object();
    const std::string inner(indent + IndentWidth, ' ');
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        out += first ? "" : ",\n";
        first = false;
        out += inner;
        size_t lineStart = inner.size();
        if (object) {
            std::string key = Json(it.key()).dump() + ": ";
            out += key;
            lineStart += key.size();
        }
        Write(it.value(), indent + IndentWidth, lineStart, out);
    }
    out += "\n" + std::string(indent, ' ') + (object ? "}" : "]");
}

}  // namespace

std::string JsonText(const Json& value) {
    std::string out;
    Write(value, 0, 0, out);
    return out + "\n";
}

}  // namespace GlimmoStage
