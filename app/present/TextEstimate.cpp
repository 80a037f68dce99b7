#include "app/present/TextEstimate.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace GlimmoApp::TextEstimate {

namespace {

// Advances as a share of the font size, rounded up from the faces' own averages per kind.
struct Advances {
    float Narrow, Lower, Capital, Wide, Digit, Space, Mark, Other;
};
constexpr Advances BodyAdvances{0.35f, 0.62f, 0.68f, 0.93f, 0.65f, 0.33f, 0.35f, 0.7f};
constexpr Advances DisplayAdvances{0.42f, 0.7f, 0.76f, 1.03f, 0.71f, 0.36f, 0.4f, 0.78f};

float Advance(unsigned char c, const Advances& advances) {
    static const std::string_view narrow = "ijlftrI|";
    static const std::string_view wide = "mwMW@";
    static const std::string_view marks = ".,:;!'\"`";
    if (c == ' ') {
        return advances.Space;
    }
    if (narrow.find(static_cast<char>(c)) != std::string_view::npos) {
        return advances.Narrow;
    }
    if (wide.find(static_cast<char>(c)) != std::string_view::npos) {
        return advances.Wide;
    }
    if (marks.find(static_cast<char>(c)) != std::string_view::npos) {
        return advances.Mark;
    }
    if (c >= 'a' && c <= 'z') {
        return advances.Lower;
    }
    if (c >= 'A' && c <= 'Z') {
        return advances.Capital;
    }
    if (c >= '0' && c <= '9') {
        return advances.Digit;
    }
    return advances.Other;
}

const Advances& AdvancesOf(Face face) {
    return face == Face::Display ? DisplayAdvances : BodyAdvances;
}

// Width of UTF-8 text in shares of the font size: a code point's lead byte counts, its
// continuation bytes do not.
float Ems(std::string_view text, Face face) {
    float ems = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) {
            ems += Advance(byte, AdvancesOf(face));
        }
    }
    return ems;
}

// Lines of one paragraph (no line breaks in it) wrapped greedily by words, `width` in ems.
int ParagraphLines(std::string_view paragraph, float width, Face face) {
    const float space = AdvancesOf(face).Space;
    int lines = 1;
    float used = 0;
    size_t at = 0;
    while (at < paragraph.size()) {
        const size_t end = std::min(paragraph.find(' ', at), paragraph.size());
        const float word = Ems(paragraph.substr(at, end - at), face);
        at = end + 1;
        if (word == 0) {
            continue;
        }
        // A space before every word but a line's first.
        if (used > 0 && used + space + word <= width) {
            used += space + word;
            continue;
        }
        if (used > 0) {
            ++lines;
        }
        // A word too long for any line is broken over as many as it needs.
        const int more = std::max(0, static_cast<int>(std::ceil(word / width)) - 1);
        lines += more;
        used = word - static_cast<float>(more) * width;
    }
    return lines;
}

}  // namespace

int Glyphs(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

float Width(std::string_view text, float fontSize, Face face) {
    return Ems(text, face) * fontSize;
}

int Lines(std::string_view text, float fontSize, float width, Face face) {
    if (text.empty() || fontSize <= 0) {
        return 0;
    }
    // At least a wide glyph a line, so a narrow box still counts its lines.
    const float lineEms = std::max(width / fontSize, AdvancesOf(face).Wide);
    int lines = 0;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines += ParagraphLines(text.substr(at, end - at), lineEms, face);
        at = end + 1;
    }
    return lines;
}

float Height(std::string_view text, float fontSize, float width, Face face) {
    return static_cast<float>(Lines(text, fontSize, width, face)) * LineHeight * fontSize;
}

float FitOneLine(std::string_view text, float fontSize, float width, Face face) {
    const float wide = Width(text, fontSize, face);
    return wide <= width || wide <= 0 ? fontSize : fontSize * width / wide;
}

}  // namespace GlimmoApp::TextEstimate
