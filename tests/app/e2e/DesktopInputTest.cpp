// Real input in the game's window on a virtual display: X mouse and key events, sent the way a
// player's would be, reach the game through the desktop backend.

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/e2e/SessionFiles.h"
#include "tests/app/e2e/XvfbDisplay.h"
#include "tests/app/support/Glimmo.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

using ::testing::Contains;
using ::testing::Not;

// The centre of the start screen's Play button in the device's pixels (top-left origin): the
// button sits 90 px below the middle of a screen at the layout's reference size.
constexpr int PlayX = 960;
constexpr int PlayY = 630;

// No app-open or interstitial ad comes up, so Play leads straight to the chapters. The last
// line only ends a run that the keys failed to end.
constexpr const char* InputScript =
    "at 0.1 sandbox admob appOpen fill 0\n"
    "at 0.1 sandbox max appOpen fill 0\n"
    "at 0.1 sandbox levelplay appOpen fill 0\n"
    "at 0.1 sandbox admob interstitial fill 0\n"
    "at 0.1 sandbox max interstitial fill 0\n"
    "at 0.1 sandbox levelplay interstitial fill 0\n"
    "at 90 quit\n";

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int WaitSeconds = 240;
#else
constexpr int WaitSeconds = 60;
#endif

// What a command printed, or none when it failed.
std::optional<std::string> Output(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        text += buffer.data();
    }
    return pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

bool WaitUntil(const std::function<bool()>& done, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return done();
}

// The value of NAME=VALUE in xdotool's --shell output.
int ShellValue(const std::string& text, const std::string& name) {
    const size_t at = text.find(name + "=");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + name.size() + 1));
}

TEST(DesktopInputTest, AMouseClickOnPlayOpensTheChaptersAndEscapeQuits) {
    const std::optional<std::string> xvfb = XvfbDisplay::Find();
    const std::optional<std::string> xdotool = FindProgram("xdotool");
    if (!xvfb || !xdotool) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup.sh installs them)";
    }
    XvfbDisplay display;
    if (std::optional<std::string> failed = display.Start(*xvfb, 1600, 900)) {
        FAIL() << *failed;
    }
    EngineTests::TempFolder folder;
    folder.Write("input.script", InputScript);
    const std::filesystem::path trace = folder.Path / "trace.jsonl";
    GlimmoEnvironment environment;
    environment.Variables = {{"DISPLAY", display.Name()}, {"SDL_AUDIODRIVER", "dummy"}};
    environment.TimeoutSeconds = 2 * WaitSeconds;

    GlimmoRun run;
    std::thread game([&] {
        run = RunGlimmo({"--data-dir", (folder.Path / "data").string(), "--script",
                         (folder.Path / "input.script").string(), "--trace", trace.string()},
                        environment);
    });
    const std::string x = "DISPLAY=" + display.Name() + " " + *xdotool + " ";
    auto loaded = [&](const std::string& scene) {
        return WaitUntil(
            [&] {
                const std::vector<std::string> scenes = LoadedScenes(ReadTrace(trace));
                return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
            },
            WaitSeconds);
    };

    const bool started = loaded("MainStartScreen");
    // The buttons are live once the screen's entrance is over.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::optional<std::string> window =
        Output(x + "search --sync --onlyvisible --name 'Glimmo Encore' | head -n 1");
    const std::optional<std::string> geometry =
        window ? Output(x + "getwindowgeometry --shell " + *window) : std::nullopt;
    bool clicked = false;
    if (started && geometry) {
        // Where the device's point lands in the letterboxed window.
        const int width = ShellValue(*geometry, "WIDTH");
        const int height = ShellValue(*geometry, "HEIGHT");
        const double scale = std::min(static_cast<double>(width) / DeviceWidth,
                                      static_cast<double>(height) / DeviceHeight);
        const int px = static_cast<int>((width - DeviceWidth * scale) / 2 + PlayX * scale);
        const int py = static_cast<int>((height - DeviceHeight * scale) / 2 + PlayY * scale);
        const std::string id = std::to_string(std::stoll(*window));
        clicked = Output(x + "mousemove --window " + id + " " + std::to_string(px) + " " +
                         std::to_string(py) + " click 1")
                      .has_value();
    }
    const bool chapters = clicked && loaded("ChapterSelection");
    if (chapters && window) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Output(x + "key --window " + std::to_string(std::stoll(*window)) + " Escape");
    }
    game.join();

    ASSERT_TRUE(started) << "the start screen never came: " << run.Err;
    ASSERT_TRUE(geometry) << "no window named Glimmo Encore on " << display.Name();
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(chapters) << "the click on Play did not open the chapters";
    EXPECT_EQ(run.Exit, 0) << run.Err;
    const std::vector<nlohmann::json> records = ReadTrace(trace);
    EXPECT_THAT(LoadedScenes(records), Not(Contains("GameplayMode1")));
    ASSERT_FALSE(records.empty());
    // Escape ended the run, long before the script's own quit.
    EXPECT_LT(records.back().value("t", 1e9), 80.0);
}

}  // namespace
}  // namespace AppTests
