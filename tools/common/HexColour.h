#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace GlimmoTools {

// The channels of "#rrggbb" or "#rrggbbaa", each 0 … 255 (alpha 255 when not given); none for
// anything else. The recipes write every colour so.
inline std::optional<std::array<int, 4>> ParseHexColour(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    std::array<int, 4> channels = {0, 0, 0, 255};
    for (size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        const int high = digit(text[1 + 2 * i]);
        const int low = digit(text[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = high * 16 + low;
    }
    return channels;
}

}  // namespace GlimmoTools
