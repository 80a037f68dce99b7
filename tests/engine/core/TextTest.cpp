/*
 * Checks the text helpers against tables and literals: integer parsing, trimming, splitting and
 * UTF-8 validation. The cases gather at the edges, such as the limits of a 32-bit integer, empty
 * input and the first and last code points of each forbidden range. The helpers are called
 * independently and share no state.
 */
#include "engine/core/Text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(TextTest, ParseInt32) {
    struct Case {
        std::string Text;
        std::optional<int32_t> Expected;
    };
    // Leading zeros are accepted at any length, so overflow must be judged by value and not by
    // digit count. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an
    // int before it is negated. The last case passes a length to keep its embedded NUL, which must
    // be refused as trailing text.
    const std::vector<Case> cases = {
        {"0", 0},
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"-0", 0},
        {"007", 7},
        {"  12  ", 12},
        {"\t-3\r\n", -3},
        {"\v\f5", 5},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"00000000000000000002147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"- 1", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInt32(c.Text), c.Expected) << "\"" << c.Text << "\"";
    }
}

TEST(TextTest, Trim) {
    // Only the ends are stripped; the space between b and c stays.
    EXPECT_EQ(Trim(" \t\n\v\f\rab c\r\n"), "ab c");
    EXPECT_EQ(Trim("abc"), "abc");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(TextTest, Split) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(Split("a,b,c", ","), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(Split("a", ","), (Pieces{"a"}));
    // There is always one piece more than there are separators, so empty text gives one empty
    // piece, not none.
    EXPECT_EQ(Split("", ","), (Pieces{""}));
    EXPECT_EQ(Split(",a,,b,", ","), (Pieces{"", "a", "", "b", ""}));
    // Matching goes left to right without overlap: of the three colons the first two separate, and
    // the third stays with c.
    EXPECT_EQ(Split("a::b:::c", "::"), (Pieces{"a", "b", ":c"}));
    // An empty separator splits nothing.
    EXPECT_EQ(Split("abc", ""), (Pieces{"abc"}));
}

TEST(TextTest, IsValidUtf8) {
    struct Case {
        std::string Bytes;
        bool Valid;
    };
    // Well-formed bits are not enough: a code point must use its shortest form. E2 82 AC gives 2,
    // 02 and 2C, which join to 20AC, while E0 80 AF spends three bytes on 2F, which fits in one.
    const std::vector<Case> cases = {
        {"", true},
        {"plain ascii", true},
        {"caf\xC3\xA9", true},            // U+00E9
        {"\xE2\x82\xAC", true},           // U+20AC
        {"\xF0\x9F\x8E\xB5", true},       // U+1F3B5
        {"\xED\x9F\xBF", true},           // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", true},           // U+E000, just above them
        {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
        {"\x80", false},                  // continuation without a lead
        {"\xC3", false},                  // truncated
        {"\xE2\x82", false},              // truncated
        {"\xC3\x28", false},              // bad continuation
        {"\xC0\x80", false},              // overlong NUL
        {"\xC1\xBF", false},              // overlong
        {"\xE0\x80\xAF", false},          // overlong '/'
        {"\xF0\x8F\xBF\xBF", false},      // overlong U+FFFF
        {"\xED\xA0\x80", false},          // U+D800
        {"\xED\xBF\xBF", false},          // U+DFFF
        {"\xF4\x90\x80\x80", false},      // U+110000
        {"\xF8\x88\x80\x80\x80", false},  // five-byte form
        {"\xFF", false},
        {"ok\xE2\x82\xAC then \xC3", false},  // bad byte after good ones
    };
    for (const auto& c : cases) {
        // PrintToString escapes the bytes, so a failure message stays readable for malformed text.
        EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid) << ::testing::PrintToString(c.Bytes);
    }
}

}  // namespace
}  // namespace Engine
