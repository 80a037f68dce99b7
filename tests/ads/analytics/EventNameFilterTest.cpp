#include "ads/analytics/EventNameFilter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace AdsTests {
namespace {

struct FilterCase {
    std::string Input;
    std::string Expected;
};

// Names the case in test listings by its texts, escaped, instead of dumping its bytes.
void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.Input) << " gives " << ::testing::PrintToString(c.Expected);
}

class EventNameFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(EventNameFilterTest, KeepsOnlyLettersDigitsAndUnderscores) {
    EXPECT_EQ(OrbAds::FilterEventName(GetParam().Input), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, EventNameFilterTest,
    ::testing::Values(
        FilterCase{"Session 5", "Session_5"}, FilterCase{"  3D Mode!", "D_Mode_"},
        // The spaces become underscores before runs are merged.
        FilterCase{"Level-1  done", "Level_1__done"}, FilterCase{"a..b", "a_b"},
        FilterCase{"123", ""}, FilterCase{".5 stars", "stars"},
        FilterCase{"ad--impression!!", "ad_impression_"}, FilterCase{"", ""},
        FilterCase{"ADMOB_Inter_Shown", "ADMOB_Inter_Shown"},
        // Only the start is trimmed; digits and dots inside and at the end stay in the rule.
        FilterCase{"Mode1 9", "Mode1_9"}, FilterCase{"end. ", "end__"},
        FilterCase{"tab\there", "tab_here"},
        // A non-ASCII letter is outside the set and counts as one character.
        FilterCase{"Caf\xC3\xA9 cr\xC3\xA8me", "Caf__cr_me"},
        FilterCase{"\xE2\x98\x85\xE2\x98\x85 rated", "__rated"}));

}  // namespace
}  // namespace AdsTests
