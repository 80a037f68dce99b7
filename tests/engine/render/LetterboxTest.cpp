#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Letterbox.h"

namespace {

using Engine::DrawRect;
using Engine::Letterbox;
using Engine::Vector2;

struct LetterboxCase {
    const char* Name;
    Letterbox Box;
    DrawRect Picture;
    // A window point (top-left origin, window units) and the device's screen point it is.
    Vector2 WindowPoint;
    Vector2 DevicePoint;
};

TEST(LetterboxTest, FitsTheDeviceInTheWindowAndMapsPointsBack) {
    const std::vector<LetterboxCase> cases = {
        {"same size",
         {1920, 1080, 1920, 1080, 1920, 1080},
         {0, 0, 1920, 1080},
         {960, 540},
         {960, 540}},
        {"same aspect, top-left corner is the screen's top",
         {1920, 1080, 960, 540, 960, 540},
         {0, 0, 960, 540},
         {0, 0},
         {0, 1080}},
        // 2:1 window: bars left and right, 1000 / 1080 of the device's size.
        {"wide window",
         {1920, 1080, 2000, 1000, 2000, 1000},
         {1000 - 1920 * 1000.0f / 1080 / 2, 0, 1920 * 1000.0f / 1080, 1000},
         {1000 - 1920 * 1000.0f / 1080 / 2, 1000},
         {0, 0}},
        {"wide window, point on the left bar",
         {1920, 1080, 2000, 1000, 2000, 1000},
         {1000 - 1920 * 1000.0f / 1080 / 2, 0, 1920 * 1000.0f / 1080, 1000},
         {0, 500},
         {-(1000 - 1920 * 1000.0f / 1080 / 2) * 1080 / 1000, 540}},
        // 1:2 window: bars above and below, 1000 / 1920 of the device's size.
        {"tall window",
         {1920, 1080, 1000, 2000, 1000, 2000},
         {0, 718.75f, 1000, 562.5f},
         {500, 1000},
         {960, 540}},
        {"tall window, point on the top bar",
         {1920, 1080, 1000, 2000, 1000, 2000},
         {0, 718.75f, 1000, 562.5f},
         {500, 0},
         {960, 1080 + 718.75f * 1920 / 1000}},
        // High density: twice the pixels of the window's units; events still come in units.
        {"hidpi drawable",
         {1920, 1080, 960, 540, 1920, 1080},
         {0, 0, 1920, 1080},
         {480, 135},
         {960, 810}},
        {"hidpi tall window",
         {1080, 1920, 800, 600, 1600, 1200},
         {800 - 1080 * 1200.0f / 1920 / 2, 0, 1080 * 1200.0f / 1920, 1200},
         {400, 300},
         {540, 960}},
    };
    for (const LetterboxCase& c : cases) {
        const DrawRect picture = c.Box.Picture();
        EXPECT_NEAR(picture.X, c.Picture.X, 0.01) << c.Name;
        EXPECT_NEAR(picture.Y, c.Picture.Y, 0.01) << c.Name;
        EXPECT_NEAR(picture.Width, c.Picture.Width, 0.01) << c.Name;
        EXPECT_NEAR(picture.Height, c.Picture.Height, 0.01) << c.Name;
        const Vector2 device = c.Box.WindowToDevice(c.WindowPoint.X, c.WindowPoint.Y);
        EXPECT_NEAR(device.X, c.DevicePoint.X, 0.05) << c.Name;
        EXPECT_NEAR(device.Y, c.DevicePoint.Y, 0.05) << c.Name;
    }
}

TEST(LetterboxTest, TouchFractionsMapThroughTheDrawableAndAnUnsizedWindowMapsNothing) {
    // A quarter across lands 222 px of bar plus 778 px of picture in: 420 of the device's 1920.
    const Letterbox wide{1920, 1080, 2000, 1000, 4000, 2000};
    const Vector2 touch = wide.NormalizedToDevice(0.25f, 0.75f);
    EXPECT_NEAR(touch.X, 420, 0.05);
    EXPECT_NEAR(touch.Y, 270, 0.05);

    const Letterbox minimised{1920, 1080, 0, 0, 0, 0};
    EXPECT_EQ(minimised.Picture().Width, 0);
    EXPECT_EQ(minimised.WindowToDevice(10, 10), (Vector2{0, 0}));
}

}  // namespace
