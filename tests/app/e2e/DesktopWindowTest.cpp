// The game in a real window on a virtual display: a short play through the screens into a
// chapter, with the frames it showed saved and looked at.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/e2e/Picture.h"
#include "tests/app/e2e/SessionFiles.h"
#include "tests/app/e2e/XvfbDisplay.h"
#include "tests/app/support/Glimmo.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr uint32_t AdmobBlue = 0x1a73e8;

// The start screen at 12 s; the Play button's interstitial (made certain to come from AdMob,
// with no app-open ad before it) at 14 s; the first chapter, empty and then with two
// characters on its stage.
constexpr const char* WindowScript =
    "at 0.1 sandbox admob appOpen fill 0\n"
    "at 0.1 sandbox max appOpen fill 0\n"
    "at 0.1 sandbox admob interstitial fill 1\n"
    "at 0.1 sandbox admob interstitial showFailure 0\n"
    "at 12.5 click Canvas/PlayButton\n"
    "at 18.5 click Canvas/Chapter1\n"
    "at 25 drag Canvas/Tray/Icon0 to Stage/Slot0 over 0.5\n"
    "at 26.5 drag Canvas/Tray/Icon1 to Stage/Slot1 over 0.5\n"
    "at 29 quit\n";

// The peak of the 16-bit stereo samples in the last `seconds` of a WAV file the game wrote.
// Counted from the end: a recording that fell behind the device is missing what it dropped.
std::optional<int> LoudestInLast(const std::filesystem::path& file, double seconds) {
    std::ifstream stream(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), {});
    constexpr size_t Header = 44;
    if (bytes.size() <= Header) {
        return std::nullopt;
    }
    const size_t last = static_cast<size_t>(seconds * 48000) * 4;
    const size_t first = bytes.size() - Header > last ? bytes.size() - last : Header;
    int loudest = 0;
    for (size_t at = first; at + 1 < bytes.size(); at += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}

// The play lasts 30 s of real time. A sanitized build draws its frames in the window so slowly
// on a busy machine that the game's clock falls behind the wall clock (a frame moves it at most
// a quarter second), so it is given longer.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int PlayTimeoutSeconds = 300;
#else
constexpr int PlayTimeoutSeconds = 60;
#endif

TEST(DesktopWindowTest, APlayInAWindowShowsTheScreensTheStageAndAnAdOverTheGame) {
    const std::optional<std::string> xvfb = XvfbDisplay::Find();
    if (!xvfb) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    XvfbDisplay display;
    if (std::optional<std::string> failed = display.Start(*xvfb, 1600, 900)) {
        FAIL() << *failed;
    }

    EngineTests::TempFolder folder;
    folder.Write("play.script", WindowScript);
    auto shot = [&](const std::string& name) { return (folder.Path / (name + ".png")).string(); };
    const std::filesystem::path trace = folder.Path / "trace.jsonl";
    const std::filesystem::path mix = folder.Path / "mix.wav";
    GlimmoEnvironment environment;
    environment.Variables = {{"DISPLAY", display.Name()}, {"SDL_AUDIODRIVER", "dummy"}};
    environment.TimeoutSeconds = PlayTimeoutSeconds;
    const GlimmoRun run = RunGlimmo(
        {"--data-dir", (folder.Path / "data").string(), "--script",
         (folder.Path / "play.script").string(), "--trace", trace.string(), "--record-mix",
         mix.string(), "--screenshot", "12:" + shot("start"), "--screenshot", "14:" + shot("ad"),
         "--screenshot", "24.5:" + shot("empty-stage"), "--screenshot", "28.5:" + shot("stage")},
        environment);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_THAT(run.Err, Not(HasSubstr("running headless")));

    const std::vector<nlohmann::json> records = ReadTrace(trace);
    EXPECT_EQ(
        LoadedScenes(records),
        (std::vector<std::string>{"Init", "MainStartScreen", "ChapterSelection", "GameplayMode1"}));
    EXPECT_THAT(LoggedLines(records, "Window open: 1920x1080"), Not(IsEmpty()));
    EXPECT_THAT(LoggedLines(records, "First frame after "), Not(IsEmpty()));

    std::vector<Picture> pictures;
    for (const char* name : {"start", "ad", "empty-stage", "stage"}) {
        SCOPED_TRACE(name);
        std::optional<Picture> picture = Picture::Load(shot(name));
        ASSERT_TRUE(picture) << "no picture at " << shot(name);
        EXPECT_EQ(picture->Width, DeviceWidth);
        EXPECT_EQ(picture->Height, DeviceHeight);
        EXPECT_GT(picture->DistinctColours(), 50u) << "a blank frame";
        pictures.push_back(std::move(*picture));
    }
    const Picture& start = pictures[0];
    const Picture& ad = pictures[1];
    const Picture& empty = pictures[2];
    const Picture& stage = pictures[3];
    // The screens and the stage are drawn art, not a few flat fills.
    for (const Picture* drawn : {&start, &empty, &stage}) {
        EXPECT_GT(drawn->DistinctColours(), 2000u);
    }
    EXPECT_GT(ad.ShareNear(AdmobBlue, 6), 0.6) << "the test ad covers the game";
    EXPECT_LT(start.ShareNear(AdmobBlue, 6), 0.2);

    // A character stands on the first slot where the scene puts it, none on the fifth.
    const auto [slotX, slotY] =
        ScenePointInPicture("GameplayMode1", "Stage/Slot0", DeviceWidth, DeviceHeight);
    const auto [freeX, freeY] =
        ScenePointInPicture("GameplayMode1", "Stage/Slot4", DeviceWidth, DeviceHeight);
    ASSERT_GE(slotX, 0);
    ASSERT_GE(freeX, 0);
    auto aboveSlot = [](const Picture& a, const Picture& b, int x, int y) {
        return a.MeanDifference(b, x - 60, y - 200, 120, 160);
    };
    EXPECT_GT(aboveSlot(stage, start, slotX, slotY), 20) << "the stage is not the start screen";
    EXPECT_GT(aboveSlot(stage, empty, slotX, slotY), 20) << "no character on Slot0";
    EXPECT_LT(aboveSlot(stage, empty, freeX, freeY), 10) << "Slot4 changed, yet nobody is on it";

    // The two characters play: the mix the sound device took has their loops in it.
    const std::optional<int> loudest = LoudestInLast(mix, 1.5);
    ASSERT_TRUE(loudest) << "no mix at " << mix;
    EXPECT_GT(*loudest, 1000);
}

// On a machine whose sound goes through ALSA, what ALSA says while the device opens (or fails
// to, without a card) stays off the terminal: the game says what matters in its own words.
TEST(DesktopWindowTest, OpeningTheSoundDeviceLeavesALSAsOwnLinesOffTheTerminal) {
    const std::optional<std::string> xvfb = XvfbDisplay::Find();
    if (!xvfb) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    XvfbDisplay display;
    if (std::optional<std::string> failed = display.Start(*xvfb, 800, 450)) {
        FAIL() << *failed;
    }
    EngineTests::TempFolder folder;
    GlimmoEnvironment environment;
    environment.Variables = {{"DISPLAY", display.Name()}, {"SDL_AUDIODRIVER", "alsa"}};
    environment.TimeoutSeconds = PlayTimeoutSeconds;
    const GlimmoRun run =
        RunGlimmo({"--data-dir", (folder.Path / "data").string(), "--seconds", "1"}, environment);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_THAT(run.Err, Not(HasSubstr("running headless")));
    EXPECT_THAT(run.Err, Not(HasSubstr("ALSA lib"))) << run.Err;
}

}  // namespace
}  // namespace AppTests
