// The UI's nine-sliced shapes as the generator draws them: borders that hold their whole curve,
// so stretching their middles changes nothing, and corners sized so the game's pills are round.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/support/TempFolder.h"
#include "tests/tools/art/SheetPixels.h"
#include "tools/glimmo-art/UiArt.h"

namespace ArtTests {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The canvas's reference pixels per unit, and how much larger than its 1920 × 1080 layout the
// largest device (2360 × 1640, width and height matched half each) shows the UI.
constexpr double UiReferencePixelsPerUnit = 100;
const double UiLargestScale = std::sqrt((2360.0 / 1920.0) * (1640.0 / 1080.0));

// One sprite's pixels in its sheet, y from the top of the sprite's rectangle.
class UiShapePixels {
public:
    UiShapePixels(const fs::path& sheet, const Json& rect)
        : _sheet(sheet), X(rect["x"]), Width(rect["width"]), Height(rect["height"]) {
        _top = _sheet.Height() - static_cast<int>(rect["y"]) - Height;
    }

    bool Loaded() const { return _sheet.Loaded(); }
    uint32_t At(int x, int y) const { return _sheet.At(X + x, _top + y); }

private:
    SheetPixels _sheet;
    int _top = 0;

public:
    const int X, Width, Height;
};

// Every channel within one step: anti-aliasing rounds either way.
bool SameShapeColour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 1) {
            return false;
        }
    }
    return true;
}

TEST(UiShapesTest, BorderedShapesStretchOnlyWhatIsPlainAndKeepTheirPillsRound) {
    EngineTests::TempFolder out;
    GlimmoArt::WriteUiShapes(out.Path);
    struct Case {
        const char* Name;
        // The height, in canvas units, that must show as a pill with round ends: its corners
        // reach at least half of it.
        double PillHeight;
    };
    const Case cases[] = {
        {"Panel", 80},    // the countdown pill
        {"Button", 84},   // the settings title
        {"Circle", 120},  // the accent swatch's ring
        {"Tile", 0},
    };
    for (const Case& c : cases) {
        const fs::path sprites = out.Path / "sprites";
        const Json sprite =
            Json::parse(std::ifstream(sprites / (std::string(c.Name) + ".sprite.json")));
        ASSERT_TRUE(sprite.contains("border")) << c.Name;
        const int left = sprite["border"][0], bottom = sprite["border"][1];
        const int right = sprite["border"][2], top = sprite["border"][3];
        const UiShapePixels shape(sprites / sprite["image"].get<std::string>(), sprite["rect"]);
        ASSERT_TRUE(shape.Loaded()) << c.Name;
        ASSERT_LT(left + right, shape.Width) << c.Name << ": no middle to stretch";
        ASSERT_LT(bottom + top, shape.Height) << c.Name << ": no middle to stretch";

        // The stretched column and row are each one colour along their length.
        for (int y = 0; y < shape.Height; ++y) {
            for (int x = left; x < shape.Width - right; ++x) {
                ASSERT_TRUE(SameShapeColour(shape.At(x, y), shape.At(left, y)))
                    << c.Name << ": the middle column differs at (" << x << ", " << y << ")";
            }
        }
        for (int x = 0; x < shape.Width; ++x) {
            for (int y = top; y < shape.Height - bottom; ++y) {
                ASSERT_TRUE(SameShapeColour(shape.At(x, y), shape.At(x, top)))
                    << c.Name << ": the middle row differs at (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(shape.At(0, 0) >> 24, 0u) << c.Name << ": its corner is rounded off";
        EXPECT_EQ(shape.At(shape.Width / 2, shape.Height / 2) >> 24, 255u) << c.Name;

        // A border pixel is this many canvas units: never drawn finer than the largest device
        // shows it.
        const double unitsPerPixel =
            UiReferencePixelsPerUnit / sprite["pixelsPerUnit"].get<double>();
        EXPECT_GE(unitsPerPixel * UiLargestScale, 0.999) << c.Name;
        for (int side : {left, bottom, right, top}) {
            EXPECT_GE(side * unitsPerPixel, c.PillHeight / 2) << c.Name;
        }
    }
}

}  // namespace
}  // namespace ArtTests
