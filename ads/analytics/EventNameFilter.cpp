#include "ads/analytics/EventNameFilter.h"

namespace OrbAds {

namespace {

bool IsLeadingTrim(char c) {
    return c == '.' || c == ' ' || (c >= '0' && c <= '9');
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string FilterEventName(std::string_view name) {
    // Leading dots, digits and spaces go; the rest is kept as it stands.
    size_t start = 0;
    while (start < name.size() && IsLeadingTrim(name[start])) {
        ++start;
    }
    std::string result;
    result.reserve(name.size() - start);
    bool inRun = false;
    for (char c : name.substr(start)) {
        // Spaces become "_" before runs are merged, so two spaces stay two underscores.
        if (c == ' ') {
            c = '_';
        }
        if (IsNameCharacter(c)) {
            result.push_back(c);
            inRun = false;
        } else if (!inRun) {
            // Bytes of a non-ASCII letter fall in one run and become one "_", like the letter.
            result.push_back('_');
            inRun = true;
        }
    }
    return result;
}

}  // namespace OrbAds
