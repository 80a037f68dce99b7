/*
 * Checks nine-slicing both by the pixels it produces and by the geometry of its pieces. The
 * fixture writes a picture of coloured blocks to a temporary folder and opens an offscreen frame;
 * Sliced turns a target rectangle into a draw list, which a test either draws and samples or
 * inspects piece by piece. The first test compares the corners with the picture pixel by pixel,
 * and the second covers targets too small for their borders.
 */
#include "engine/render/NineSlice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "tests/engine/backend/sdl/SdlTestPictures.h"
#include "tests/engine/support/TempFolder.h"

namespace {

using Engine::Color;
using Engine::DrawCommand;
using Engine::DrawList;
using Engine::DrawRect;
using Engine::SpriteBorder;
using EngineTests::Rgba;
using EngineTests::SameColour;

// A 16 x 16 picture of 2 x 2 blocks, every block its own colour, with a 4-pixel border: each
// corner holds four distinct blocks, so a corner drawn stretched, squashed or from the wrong
// side shows the wrong colours.
constexpr int PictureSize = 16;
constexpr int Block = 2;
constexpr SpriteBorder Border{4, 4, 4, 4};

// Eight columns and rows keep red and green between 20 and 230, inside a byte, and distinct for
// each block. Blue alternates between 40 and 240 like a chessboard, so neighbours differ strongly:
// column 3, row 2 gives (110, 80, 240).
uint32_t BlockColour(int column, int row) {
    return Rgba(static_cast<uint8_t>(20 + column * 30), static_cast<uint8_t>(20 + row * 30),
                static_cast<uint8_t>(((column + row) % 2) * 200 + 40));
}

class NineSliceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::vector<uint32_t>> rows;
        for (int row = 0; row < PictureSize / Block; ++row) {
            rows.emplace_back();
            for (int column = 0; column < PictureSize / Block; ++column) {
                rows.back().push_back(BlockColour(column, row));
            }
        }
        EngineTests::WriteBlocksPng(_file, rows, Block);
        _frame = Engine::SdlOffscreen::Create(Width, Height, _log);
        // A fatal failure in SetUp keeps the test body from running, so the tests use _frame
        // without checking it again.
        ASSERT_NE(_frame, nullptr);
    }

    // Only builds the list; nothing reaches the frame until it is passed to Draw. The list has the
    // frame's size, and scale multiplies the border on the target, not in the picture: 4 pixels at
    // scale 2 cover 8.
    DrawList Sliced(DrawRect target, float scale, bool flipX = false, bool flipY = false) const {
        DrawList list;
        list.Width = Width;
        list.Height = Height;
        Engine::AddNineSlice(list, _file, {0, 0, PictureSize, PictureSize}, Border, target,
                             Color::White(), scale, flipX, flipY);
        return list;
    }

    // The picture's pixel at (x, y), top-left origin.
    static uint32_t PicturePixel(int x, int y) { return BlockColour(x / Block, y / Block); }

    static constexpr int Width = 200;
    static constexpr int Height = 120;
    // The order of these members matters: _file is built from _folder.Path, and _frame, created
    // with _log, is destroyed before it.
    Engine::Logger _log;
    EngineTests::TempFolder _folder;
    std::filesystem::path _file = _folder.Path / "card.png";
    std::unique_ptr<Engine::SdlOffscreen> _frame;
};

TEST_F(NineSliceTest, CornersKeepTheirPixelsAtAnySize) {
    struct Case {
        const char* Name;
        DrawRect Target;
        float Scale;
        bool FlipX = false;
        bool FlipY = false;
    };
    // The small targets still hold both borders unshrunk: 10 x 9 leaves a middle of 2 x 1, and a
    // height of 8 is exactly two borders with no middle row at all.
    const Case cases[] = {
        {"as large as the picture", {10, 10, 16, 16}, 1},
        {"larger", {10, 10, 150, 90}, 1},
        {"smaller than the picture", {10, 10, 10, 9}, 1},
        {"wide and low", {10, 10, 170, 8}, 1},
        {"borders at twice their size", {10, 10, 120, 60}, 2},
        {"mirrored across", {10, 10, 100, 50}, 1, true, false},
        {"mirrored upside down", {10, 10, 100, 50}, 1, false, true},
    };
    for (const Case& c : cases) {
        _frame->Draw(Sliced(c.Target, c.Scale, c.FlipX, c.FlipY));
        const int corner = static_cast<int>(4 * c.Scale);
        const int x0 = static_cast<int>(c.Target.X), y0 = static_cast<int>(c.Target.Y);
        // The left edge of the right-hand corners: for the 150-wide target 10 + 150 - 4 = 156.
        const int x1 = x0 + static_cast<int>(c.Target.Width) - corner;
        const int y1 = y0 + static_cast<int>(c.Target.Height) - corner;
        // Every pixel of each corner, sampled at its source pixel's centre when scaled.
        for (int cornerY : {y0, y1}) {
            for (int cornerX : {x0, x1}) {
                for (int dy = 0; dy < corner; ++dy) {
                    for (int dx = 0; dx < corner; ++dx) {
                        // At twice the size only pixels inside a block's image are unblended.
                        if (c.Scale > 1 &&
                            (dx % 4 == 0 || dx % 4 == 3 || dy % 4 == 0 || dy % 4 == 3)) {
                            continue;
                        }
                        // Steps back from the target to the picture. This holds for the left and
                        // top corners, which start at the picture's own edge: at scale 2, dx 5
                        // shows column 2.
                        int x = static_cast<int>((cornerX - x0 + dx) / c.Scale);
                        int y = static_cast<int>((cornerY - y0 + dy) / c.Scale);
                        if (cornerX == x1) {
                            // Right-hand corners count from the picture's far edge instead, as the
                            // stretched middle no longer matches it: at scale 2, 16 - 8 / 2 = 12,
                            // and dx 5 shows column 14.
                            x = PictureSize - corner / static_cast<int>(c.Scale) +
                                static_cast<int>(dx / c.Scale);
                        }
                        if (cornerY == y1) {
                            y = PictureSize - corner / static_cast<int>(c.Scale) +
                                static_cast<int>(dy / c.Scale);
                        }
                        // Mirroring comes last, on the unmirrored position: column 0 becomes 15.
                        // One corner size serves both sides because the four borders are equal.
                        if (c.FlipX) {
                            x = PictureSize - 1 - x;
                        }
                        if (c.FlipY) {
                            y = PictureSize - 1 - y;
                        }
                        ASSERT_TRUE(SameColour(_frame->PixelAt(cornerX + dx, cornerY + dy),
                                               PicturePixel(x, y)))
                            << c.Name << " at (" << dx << ", " << dy << ") of the corner at ("
                            << cornerX << ", " << cornerY << ")";
                    }
                }
            }
        }
    }
}

// The pieces cover the target once: none overlaps another, none runs backwards, nothing is left.
void ExpectTiles(const DrawList& list, DrawRect target, const std::string& name) {
    // If no two pieces overlap and their areas add up to the target's, little can be left
    // uncovered, so the sum stands in for a search for gaps.
    float area = 0;
    for (size_t i = 0; i < list.Commands.size(); ++i) {
        const DrawRect& a = list.Commands[i].Target;
        EXPECT_GT(a.Width, 0) << name;
        EXPECT_GT(a.Height, 0) << name;
        EXPECT_GE(a.X, target.X - 0.5f) << name;
        EXPECT_LE(a.X + a.Width, target.X + target.Width + 0.5f) << name;
        area += a.Width * a.Height;
        for (size_t j = i + 1; j < list.Commands.size(); ++j) {
            const DrawRect& b = list.Commands[j].Target;
            // Pieces that share an edge count as apart, hence <= and not <.
            const bool apart = a.X + a.Width <= b.X || b.X + b.Width <= a.X ||
                               a.Y + a.Height <= b.Y || b.Y + b.Height <= a.Y;
            EXPECT_TRUE(apart) << name << ": pieces " << i << " and " << j << " overlap";
        }
    }
    // The tolerance of width plus height leaves room for edges rounded to whole pixels: 37.7 x
    // 18.2 is held to 38 x 18 = 684, give or take 55.9.
    EXPECT_NEAR(area, std::round(target.Width) * std::round(target.Height),
                target.Width + target.Height)
        << name;
}

TEST_F(NineSliceTest, ATargetSmallerThanItsBordersShrinksTheCornersAlike) {
    struct Case {
        const char* Name;
        DrawRect Target;
        float Scale;
        // The corners' size on the target.
        float Corner;
    };
    // The expected corner is the scaled border, or half the target's shorter side if that is less:
    // 4 * 4 = 16 is cut to 10 on a 30 x 20 target, while 4 * 1.5 = 6 fits the last one unshrunk.
    const Case cases[] = {
        {"square, smaller than both borders", {10, 10, 6, 6}, 1, 3},
        {"a pill: low and wide", {10, 10, 120, 4}, 1, 2},
        {"narrow and tall", {10, 10, 5, 60}, 1, 2.5f},
        {"scaled borders meet", {10, 10, 30, 20}, 4, 10},
        {"fractional target", {10.3f, 20.6f, 37.7f, 18.2f}, 1.5f, 6},
    };
    for (const Case& c : cases) {
        const DrawList list = Sliced(c.Target, c.Scale);
        ASSERT_FALSE(list.Commands.empty()) << c.Name;
        ExpectTiles(list, c.Target, c.Name);
        // The top-left corner is the first piece, square: round corners stay round.
        const DrawCommand& corner = list.Commands.front();
        EXPECT_NEAR(corner.Target.Width, c.Corner, 1) << c.Name;
        EXPECT_NEAR(corner.Target.Height, c.Corner, 1) << c.Name;
        // Source rectangles count up from the picture's bottom, so the top strip starts at 16 - 4
        // = 12. The width stays the full border: a shrunk corner is squeezed, not cropped.
        EXPECT_EQ(corner.Source.Y, PictureSize - Border.Top) << c.Name;
        EXPECT_EQ(corner.Source.Width, Border.Left) << c.Name;
    }
    _frame->Draw(Sliced({10, 10, 6, 6}, 1));
    // Shrunk, the corner still shows the picture's own corner block at the target's corner.
    EXPECT_TRUE(SameColour(_frame->PixelAt(10, 10), PicturePixel(0, 0)));
    EXPECT_TRUE(SameColour(_frame->PixelAt(15, 15), PicturePixel(15, 15)));
}

}  // namespace
