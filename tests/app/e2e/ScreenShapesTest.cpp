// Every screen shape filled: headless screenshots of the screens and the stage on a 20:9 phone
// and a 4:3 tablet show the game's own picture out to the screen's sides, not flat bands beside
// a 16:9 one.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/e2e/Picture.h"
#include "tests/app/support/Glimmo.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

bool ScreenShapeColoursNear(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        int ca = static_cast<int>((a >> shift) & 0xff), cb = static_cast<int>((b >> shift) & 0xff);
        if (std::abs(ca - cb) > tolerance) {
            return false;
        }
    }
    return true;
}

// The largest share of a column's pixels that lie within a small tolerance of one colour: near
// 1 for a band of the camera's clear colour, small for a painted world.
double FlatShareOfColumn(const Picture& picture, int x) {
    constexpr int Tolerance = 3;
    constexpr int Step = 2;  // every other row is plenty to tell a band from a picture
    std::vector<uint32_t> column;
    for (int y = 0; y < picture.Height; y += Step) {
        column.push_back(picture.At(x, y));
    }
    size_t best = 0;
    for (uint32_t colour : column) {
        size_t near =
            static_cast<size_t>(std::count_if(column.begin(), column.end(), [&](uint32_t other) {
                return ScreenShapeColoursNear(colour, other, Tolerance);
            }));
        best = std::max(best, near);
    }
    return static_cast<double>(best) / static_cast<double>(column.size());
}

class ScreenShapesTest : public ::testing::Test {
protected:
    EngineTests::TempFolder Folder;
};

TEST_F(ScreenShapesTest, TheScreensAndTheStageReachTheSidesOfWideAndSquareScreens) {
    // A 4:3 tablet among the shapes the game meets; the 20:9 phone is one of its own profiles.
    Folder.Write("tablet-4x3.json", R"({
        "model": "Generic 4:3 tablet", "memoryMB": 4096, "screenWidth": 2048,
        "screenHeight": 1536, "dpi": 264, "platform": "Android", "internet": "LocalArea"
    })");
    // No full-screen ad over the screens; a character on the stage.
    Folder.Write("shapes.script",
                 "at 0.1 sandbox admob appOpen fill 0\n"
                 "at 0.1 sandbox max appOpen fill 0\n"
                 "at 12.5 click Canvas/PlayButton\n"
                 "at 18.5 click Canvas/Chapter2\n"
                 "at 25 drag Canvas/Tray/Icon0 to Stage/Slot0 over 0.5\n");
    struct Shape {
        std::string Tag, Device;
        int Width, Height;
    };
    const Shape shapes[] = {{"wide", "phone-20x9", 2400, 1080},
                            {"square", (Folder.Path / "tablet-4x3.json").string(), 2048, 1536}};
    // The init screen's splash, the start screen, chapter selection, the stage.
    const std::pair<const char*, const char*> moments[] = {
        {"init", "5"}, {"start", "12"}, {"chapters", "18"}, {"stage", "27"}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.Tag);
        std::vector<std::string> arguments = {"--headless",
                                              "--speed",
                                              "max",
                                              "--device",
                                              shape.Device,
                                              "--data-dir",
                                              (Folder.Path / ("data-" + shape.Tag)).string(),
                                              "--script",
                                              (Folder.Path / "shapes.script").string()};
        for (const auto& [name, at] : moments) {
            arguments.push_back("--screenshot");
            arguments.push_back(std::string(at) + ":" +
                                (Folder.Path / (shape.Tag + "-" + name + ".png")).string());
        }
        const GlimmoRun run = RunGlimmo(arguments);
        ASSERT_EQ(run.Exit, 0) << run.Err;
        for (const auto& [name, at] : moments) {
            SCOPED_TRACE(name);
            std::optional<Picture> picture =
                Picture::Load(Folder.Path / (shape.Tag + "-" + name + ".png"));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->Width, shape.Width);
            EXPECT_EQ(picture->Height, shape.Height);
            for (int x : {0, 3, picture->Width - 4, picture->Width - 1}) {
                EXPECT_LT(FlatShareOfColumn(*picture, x), 0.6)
                    << "column " << x << " is one flat colour over most of its height";
            }
        }
    }
}

}  // namespace
}  // namespace AppTests
