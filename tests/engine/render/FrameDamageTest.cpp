/*
 * Checks how the difference between two frames' drawn commands becomes a set of changed
 * rectangles. The first test runs a table of frame pairs through FrameDamage::Between and compares
 * both the whole-frame flag and the rectangles. The second hands rectangles straight to
 * FrameDamage::Merged, to pin its limit on their number and its joining of rectangles that touch.
 */
#include "engine/render/FrameDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Engine {
namespace {

DrawnCommand At(uint64_t drawing, float x, float y, float width = 10, float height = 10) {
    return {drawing, {x, y, width, height}};
}

// Rects is listed by ascending X, because the test sorts the result that way before comparing by
// index. The case that expects Whole lists no rectangles.
struct DamageCase {
    std::string Name;
    std::vector<DrawnCommand> Before;
    std::vector<DrawnCommand> After;
    bool Whole = false;
    std::vector<DrawRect> Rects;
};

TEST(FrameDamageTest, ChangesAreTheBoundsOfWhatOnlyOneFrameDrew) {
    // Where both frames hold the backdrop it adds nothing, though it lies under the other
    // rectangles; alone in the second frame it gives its full 100 x 100.
    const DrawnCommand backdrop = At(1, 0, 0, 100, 100);
    const DrawnCommand tray = At(2, 0, 80, 100, 20);
    const std::vector<DamageCase> cases = {
        {"the same frame", {backdrop, tray}, {backdrop, tray}, false, {}},
        {"a cell that moved: where it was and where it is",
         {backdrop, At(3, 10, 10)},
         {backdrop, At(4, 50, 10)},
         false,
         {{10, 10, 10, 10}, {50, 10, 10, 10}}},
        {"two changes that overlap merge",
         {backdrop, At(3, 10, 10)},
         {backdrop, At(4, 15, 15)},
         false,
         {{10, 10, 15, 15}}},
        {"a command added between two that stay",
         {backdrop, tray},
         {backdrop, At(5, 30, 30), tray},
         false,
         {{30, 30, 10, 10}}},
        {"a command gone",
         {backdrop, At(5, 30, 30), tray},
         {backdrop, tray},
         false,
         {{30, 30, 10, 10}}},
        {"one of two same drawings gone",
         {backdrop, At(6, 5, 5), At(6, 5, 5)},
         {backdrop, At(6, 5, 5)},
         false,
         {{5, 5, 10, 10}}},
        {"two that swap places under each other",
         {backdrop, At(3, 10, 10), At(4, 15, 15)},
         {backdrop, At(4, 15, 15), At(3, 10, 10)},
         true,
         {}},
        {"a first frame", {}, {backdrop}, false, {{0, 0, 100, 100}}},
        {"what draws nothing changes nothing",
         {backdrop, At(7, 1, 1, 0, 5)},
         {backdrop},
         false,
         {}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FrameDamage::Result result = FrameDamage::Between(c.Before, c.After);
        // In no particular order.
        std::sort(result.Rects.begin(), result.Rects.end(),
                  [](const DrawRect& a, const DrawRect& b) { return a.X < b.X; });
        EXPECT_EQ(result.Whole, c.Whole);
        // Fatal on a mismatch, since the loop below indexes both lists by the expected count.
        ASSERT_EQ(result.Rects.size(), c.Rects.size());
        for (size_t i = 0; i < c.Rects.size(); ++i) {
            EXPECT_FLOAT_EQ(result.Rects[i].X, c.Rects[i].X);
            EXPECT_FLOAT_EQ(result.Rects[i].Y, c.Rects[i].Y);
            EXPECT_FLOAT_EQ(result.Rects[i].Width, c.Rects[i].Width);
            EXPECT_FLOAT_EQ(result.Rects[i].Height, c.Rects[i].Height);
        }
    }
}

TEST(FrameDamageTest, ManyScatteredChangesBecomeOneRectangle) {
    std::vector<DrawRect> rects;
    // The <= makes one rectangle more than MostRects. They are 10 wide and start 20 apart, so no
    // two touch and only their number forces the merge; the last starts at MostRects * 20 and ends
    // 10 further.
    for (int i = 0; i <= static_cast<int>(FrameDamage::MostRects); ++i) {
        rects.push_back({static_cast<float>(i * 20), 0, 10, 10});
    }
    const std::vector<DrawRect> merged = FrameDamage::Merged(rects);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_FLOAT_EQ(merged[0].Width, FrameDamage::MostRects * 20 + 10);
    // A chain of rectangles each touching the next merges whole, whatever their order.
    const std::vector<DrawRect> chain =
        FrameDamage::Merged({{0, 0, 10, 10}, {20, 0, 10, 10}, {10, 0, 10, 10}});
    // The first two lie 10 apart; only the third, from 10 to 20, joins them into 0 to 30.
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_FLOAT_EQ(chain[0].Width, 30);
}

}  // namespace
}  // namespace Engine
