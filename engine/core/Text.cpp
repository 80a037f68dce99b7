/*
 * Parsing, trimming, UTF-8 checking and splitting over string views, byte by byte and without
 * regard to locale. Trim and Split copy no characters: their pieces point into the caller's text,
 * which must outlive them. ParseInt32 trims first, and reports failure as an empty optional.
 */
#include "engine/core/Text.h"

namespace Engine {

namespace {

constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        // Only one sign is removed, so "+-5" and "- 5" both fail at the digit check below.
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Accumulate the magnitude in 64 bits and stop as soon as it passes 2^31, so no length of
    // digits can overflow the accumulator.
    constexpr int64_t Limit = int64_t{1} << 31;
    int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // The magnitude is at most 2^31 before this step, so the result stays below 2^35.
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > Limit) {
            return std::nullopt;
        }
    }
    // 2^31 fits only as a negative: "-2147483648" parses and "2147483648" does not.
    if (!negative && magnitude == Limit) {
        return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(WhiteSpace);
    // Blank or empty text gives a default view, which does not point into the input. Past this
    // point a non-blank character exists, so the search for the last one succeeds.
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(WhiteSpace);
    return text.substr(first, last - first + 1);
}

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t codePoint = 0;
        // The lowest code point that needs this many bytes; C0 80 decodes to 0, below 0x80, and is
        // rejected as overlong.
        uint32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
            smallest = 0x10000;
        } else {
            return false;  // a continuation byte without a lead, or 0xF8..0xFF
        }
        // Checked before the loop reads ahead, so a sequence cut off at the end fails instead of
        // reading past it.
        if (bytes.size() - i < length) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (codePoint < smallest || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    // An empty separator would be found at start every time, and the loop below would never
    // advance.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    while (true) {
        const size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        // Resumes after the whole separator, so matches do not overlap: "aaa" split at "aa" gives
        // "" and "a". A separator at the very end leaves a last empty piece.
        start = found + separator.size();
    }
}

}  // namespace Engine
