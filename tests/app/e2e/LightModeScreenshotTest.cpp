// Light mode as the player sees it: turning dark mode off lightens the stage behind the
// characters and the tray under them; turning it on again brings back the dark stage.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ColorContrast.h"
#include "tests/app/e2e/Picture.h"
#include "tests/app/support/Glimmo.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

// The mean WCAG relative luminance of the rows [top, bottom) of the picture, 0 to 1.
double MeanLuminance(const Picture& picture, int top, int bottom) {
    auto channel = [](uint32_t rgb, int shift) {
        return static_cast<float>((rgb >> shift) & 0xff) / 255.0f;
    };
    double sum = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const uint32_t rgb = picture.At(x, y);
            sum +=
                Engine::RelativeLuminance({channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), 1});
        }
    }
    return sum / (static_cast<double>(bottom - top) * picture.Width);
}

TEST(LightModeScreenshotTest, DarkModeOffLightensTheStageAndTheTrayAndOnBringsTheDarkBack) {
    EngineTests::TempFolder folder;
    // No full-screen ad over the stage; a character on it, then the toggle pressed twice.
    folder.Write("light.script",
                 "at 0.1 sandbox admob appOpen fill 0\n"
                 "at 0.1 sandbox max appOpen fill 0\n"
                 "at 0.1 sandbox admob interstitial fill 0\n"
                 "at 0.1 sandbox max interstitial fill 0\n"
                 "at 0.1 sandbox levelplay interstitial fill 0\n"
                 "at 17 click Canvas/PlayButton\n"
                 "at 27 click Canvas/Chapter2\n"
                 "at 36 drag Canvas/Tray/Icon0 to Stage/Slot0 over 0.5\n"
                 "at 39 click Canvas/TopBar/SettingsButton\n"
                 "at 40 click Canvas/SettingsPanel/DarkModeOn\n"
                 "at 41 click Canvas/SettingsPanel/Close\n"
                 "at 44 click Canvas/TopBar/SettingsButton\n"
                 "at 45 click Canvas/SettingsPanel/DarkModeOff\n"
                 "at 46 click Canvas/SettingsPanel/Close\n");
    auto shot = [&](const std::string& name) { return (folder.Path / (name + ".png")).string(); };
    const GlimmoRun run = RunGlimmo(
        {"--headless", "--speed", "max", "--data-dir", (folder.Path / "data").string(), "--script",
         (folder.Path / "light.script").string(), "--screenshot", "38.5:" + shot("dark"),
         "--screenshot", "43:" + shot("light"), "--screenshot", "48:" + shot("dark-again")});
    ASSERT_EQ(run.Exit, 0) << run.Err;

    std::optional<Picture> dark = Picture::Load(shot("dark"));
    std::optional<Picture> light = Picture::Load(shot("light"));
    std::optional<Picture> darkAgain = Picture::Load(shot("dark-again"));
    ASSERT_TRUE(dark && light && darkAgain);
    // The stage above the tray, and the tray's band under its icons.
    const int trayTop = DeviceHeight * 85 / 100;
    const int bandTop = DeviceHeight * 98 / 100;
    const double darkStage = MeanLuminance(*dark, 0, trayTop);
    const double lightStage = MeanLuminance(*light, 0, trayTop);
    EXPECT_GT(lightStage, darkStage * 1.5) << "dark " << darkStage << ", light " << lightStage;
    EXPECT_GT(MeanLuminance(*light, bandTop, DeviceHeight),
              MeanLuminance(*dark, bandTop, DeviceHeight) * 1.5);
    // As it was before the light mode: only the character's dance moves.
    EXPECT_NEAR(MeanLuminance(*darkAgain, 0, trayTop), darkStage, darkStage * 0.05);
}

}  // namespace
}  // namespace AppTests
