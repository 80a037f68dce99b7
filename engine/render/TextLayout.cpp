/*
 * Breaks text into lines by a measure passed in, and works out where lines go in a box. WrapText
 * cuts the text at '\n' and gives each paragraph to a fresh ParagraphWrapper, which grows one open
 * line word by word and appends closed lines to a vector shared by all paragraphs. PlaceLines
 * stands apart: it takes line widths, not text.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The length of the UTF-8 sequence that starts at text[at], clamped to the text.
size_t CharacterLength(std::string_view text, size_t at) {
    // Plain char may be signed; a lead byte such as 0xE2 would then be negative and fail every
    // test below.
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    return std::min(length, text.size() - at);
}

// Lays one paragraph (no '\n' in it) into lines.
class ParagraphWrapper {
public:
    ParagraphWrapper(float width, const TextMeasure& measure, std::vector<std::string>& lines)
        : _width(width), _measure(measure), _lines(lines) {}

    void Wrap(std::string_view paragraph) {
        size_t at = 0;
        bool first = true;
        while (at < paragraph.size()) {
            const size_t wordStart = paragraph.find_first_not_of(' ', at);
            if (wordStart == std::string_view::npos) {
                break;  // trailing spaces draw nothing
            }
            const size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
            // A paragraph's leading spaces indent it; spaces between words on one line stay.
            AddWord(paragraph.substr(at, wordStart - at),
                    paragraph.substr(wordStart, wordEnd - wordStart), first);
            first = false;
            at = wordEnd;
        }
        // Pushed even when empty, so a paragraph of nothing but spaces still takes up one line.
        _lines.push_back(std::move(_line));
    }

private:
    bool Fits(std::string_view text) const { return _width <= 0 || _measure(text) <= _width; }

    // At width 6 and one unit per character, "ab cde fgh" becomes "ab cde" and "fgh"; the gap
    // before "fgh" is lost with the break.
    void AddWord(std::string_view gap, std::string_view word, bool first) {
        if (_line.empty()) {
            std::string candidate =
                first ? std::string(gap) + std::string(word) : std::string(word);
            if (Fits(candidate)) {
                _line = std::move(candidate);
                return;
            }
            // The indent is given up; a word that fits without it comes back from BreakWord whole,
            // as the open line.
            BreakWord(word);
            return;
        }
        std::string candidate = _line + std::string(gap) + std::string(word);
        if (Fits(candidate)) {
            _line = std::move(candidate);
            return;
        }
        _lines.push_back(std::move(_line));
        _line.clear();
        if (Fits(word)) {
            _line = std::string(word);
            return;
        }
        BreakWord(word);
    }

    // Into pieces that fit, each at least one character so a very narrow box still ends; the
    // last piece stays open for the words that follow.
    void BreakWord(std::string_view word) {
        size_t at = 0;
        while (at < word.size()) {
            size_t end = at + CharacterLength(word, at);
            while (end < word.size()) {
                const size_t next = end + CharacterLength(word, end);
                // Measures the whole piece on each try. With room for three letters, "abcdefgh"
                // closes "abc" and "def" and leaves "gh" open.
                if (!Fits(word.substr(at, next - at))) {
                    break;
                }
                end = next;
            }
            if (end < word.size()) {
                _lines.emplace_back(word.substr(at, end - at));
            } else {
                _line = std::string(word.substr(at));
            }
            at = end;
        }
    }

    float _width;
    const TextMeasure& _measure;
    std::vector<std::string>& _lines;
    std::string _line;
};

}  // namespace

std::vector<std::string> WrapText(std::string_view text, float width, const TextMeasure& measure) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (true) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view paragraph = text.substr(at, end - at);
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.remove_suffix(1);
        }
        ParagraphWrapper(width, measure, lines).Wrap(paragraph);
        // Tested after wrapping, so "a\n" goes round once more and yields "a" and an empty line;
        // an empty text yields one empty line.
        if (end >= text.size()) {
            break;
        }
        at = end + 1;
    }
    return lines;
}

std::vector<Vector2> PlaceLines(std::span<const float> widths, float lineHeight,
                                const DrawRect& box, TextAnchor anchor) {
    const float blockHeight = lineHeight * static_cast<float>(widths.size());
    // A block of 60 in a box of 100 at fraction 0.5 starts 20 below the box's top.
    const float top = box.Y + (box.Height - blockHeight) * VerticalFraction(anchor);
    std::vector<Vector2> corners;
    corners.reserve(widths.size());
    for (size_t i = 0; i < widths.size(); ++i) {
        const float left = box.X + (box.Width - widths[i]) * HorizontalFraction(anchor);
        // Rounded from the exact offset, so errors don't add up: from a top of 0, a line height of
        // 10.4 gives 0, 10, 21, 31.
        corners.push_back({std::round(left), std::round(top + lineHeight * static_cast<float>(i))});
    }
    return corners;
}

}  // namespace Engine
