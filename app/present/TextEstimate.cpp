#include "app/present/TextEstimate.h"

#include <algorithm>
#include <cmath>

namespace GlimmoApp::TextEstimate {

namespace {

// Lines of one paragraph (no line breaks in it) wrapped greedily by words.
int ParagraphLines(std::string_view paragraph, float glyphWidth, float width) {
    const int perLine = std::max(1, static_cast<int>(std::floor(width / glyphWidth)));
    int lines = 1;
    int used = 0;
    size_t at = 0;
    while (at < paragraph.size()) {
        const size_t end = std::min(paragraph.find(' ', at), paragraph.size());
        int word = Glyphs(paragraph.substr(at, end - at));
        at = end + 1;
        if (word == 0) {
            continue;
        }
        // A space before every word but a line's first.
        if (used > 0 && used + 1 + word <= perLine) {
            used += 1 + word;
            continue;
        }
        if (used > 0) {
            ++lines;
        }
        // A word too long for any line is broken over as many as it needs.
        lines += (word - 1) / perLine;
        used = (word - 1) % perLine + 1;
    }
    return lines;
}

}  // namespace

int Glyphs(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

float Width(std::string_view text, float fontSize) {
    return static_cast<float>(Glyphs(text)) * AverageGlyphWidth * fontSize;
}

int Lines(std::string_view text, float fontSize, float width) {
    if (text.empty() || fontSize <= 0) {
        return 0;
    }
    const float glyphWidth = AverageGlyphWidth * fontSize;
    int lines = 0;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines += ParagraphLines(text.substr(at, end - at), glyphWidth, width);
        at = end + 1;
    }
    return lines;
}

float Height(std::string_view text, float fontSize, float width) {
    return static_cast<float>(Lines(text, fontSize, width)) * LineHeight * fontSize;
}

float FitOneLine(std::string_view text, float fontSize, float width) {
    const float wide = Width(text, fontSize);
    return wide <= width || wide <= 0 ? fontSize : fontSize * width / wide;
}

}  // namespace GlimmoApp::TextEstimate
