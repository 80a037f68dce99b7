/*
 * Checks how text is split into lines and where those lines are placed, in two table-driven tests
 * that need no font and draw nothing. The wrapping test hands WrapText a measuring function that
 * looks only at the byte count, so expected lines can be worked out by hand. The placing test
 * gives PlaceLines ready-made widths and compares the corner returned for each line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

namespace {

using Engine::DrawRect;
using Engine::PlaceLines;
using Engine::TextAnchor;
using Engine::Vector2;
using Engine::WrapText;

// Every byte 10 px wide, so the widths in the table are easy to follow.
float TenPerByte(std::string_view text) {
    return 10.0f * static_cast<float>(text.size());
}

struct WrapCase {
    const char* Name;
    std::string Text;
    float Width;
    std::vector<std::string> Lines;
};

// A line may fill the box exactly: "one two" is 7 bytes, 70 px, and stays whole at 70. In "abcde
// f" at 40, four bytes fill the first line and the leftover "e" shares the second with " f", 30 px
// in all.
TEST(TextLayoutTest, WrapsAtWordsNewlinesAndInsideWordsTooLongForTheBox) {
    const std::vector<WrapCase> cases = {
        {"fits", "Close", 100, {"Close"}},
        {"exact fit", "one two", 70, {"one two"}},
        {"breaks between words", "one two three", 80, {"one two", "three"}},
        {"every word its own line", "one two three", 50, {"one", "two", "three"}},
        {"explicit newlines, crlf too", "a\r\nb\nc", 100, {"a", "b", "c"}},
        {"blank line kept", "a\n\nb", 100, {"a", "", "b"}},
        {"spaces at a break dropped", "one   two", 40, {"one", "two"}},
        {"spaces inside a line kept", "a  b", 100, {"a  b"}},
        {"trailing spaces dropped", "one   ", 100, {"one"}},
        {"long word broken", "abcdefgh ij", 30, {"abc", "def", "gh", "ij"}},
        {"long word's tail takes the next word", "abcde f", 40, {"abcd", "e f"}},
        {"narrower than a character", "ab", 5, {"a", "b"}},
        {"utf-8 never split", "\xC3\xA9\xC3\xA9\xC3\xA9", 20, {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"}},
        {"no width wraps only newlines", "one two three\nfour", 0, {"one two three", "four"}},
        {"empty text", "", 100, {""}},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(WrapText(c.Text, c.Width, TenPerByte), c.Lines) << c.Name;
    }
}

struct PlaceCase {
    TextAnchor Anchor;
    std::vector<Vector2> Corners;
};

// MiddleCenter puts the 20 high block at 20 + (50 - 20) / 2 = 35 and its 40 wide line at 10 + (100
// - 40) / 2 = 40. In the last check the offsets are 12.5 and 2.5, and both go up, to 13 and 3.
TEST(TextLayoutTest, PlacesTheBlockAndEachLineByTheAnchor) {
    // Two lines, 40 and 20 wide, 10 apart, in a box 100 x 50 at (10, 20).
    const std::vector<float> widths = {40, 20};
    const DrawRect box{10, 20, 100, 50};
    const std::vector<PlaceCase> cases = {
        {TextAnchor::UpperLeft, {{10, 20}, {10, 30}}},
        {TextAnchor::UpperRight, {{70, 20}, {90, 30}}},
        {TextAnchor::MiddleCenter, {{40, 35}, {50, 45}}},
        {TextAnchor::LowerLeft, {{10, 50}, {10, 60}}},
        {TextAnchor::LowerRight, {{70, 50}, {90, 60}}},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(PlaceLines(widths, 10, box, c.Anchor), c.Corners)
            << "anchor " << static_cast<int>(c.Anchor);
    }
    // Half pixels round to whole ones.
    EXPECT_EQ(PlaceLines(std::vector<float>{15}, 10, {0, 0, 40, 15}, TextAnchor::MiddleCenter),
              (std::vector<Vector2>{{13, 3}}));
}

}  // namespace
