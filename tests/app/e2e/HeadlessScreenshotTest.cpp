// Screenshots of headless sessions: drawn in software with no display, the same from the same
// seed, and a session that lasts until its last one (or says which it could not take).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/e2e/Picture.h"
#include "tests/app/support/Glimmo.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

using ::testing::HasSubstr;

// Reads the file unchanged, with no newline translation, so a comparison covers the encoded PNG
// and not just its pixels. A file that cannot be opened gives an empty string.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// GoogleTest builds a new fixture for each test, so tests share no folder, while runs inside one
// test do.
class HeadlessScreenshotTest : public ::testing::Test {
protected:
    // Only builds the path and creates nothing, so a test can also use it to check that a picture
    // is absent.
    std::string Shot(const std::string& name) const {
        return (Folder.Path / (name + ".png")).string();
    }
    // The fixed arguments come first and the caller's options follow in their given order. Runs
    // that leave dataDir out use the same data folder within a test, so a run that must not see an
    // earlier one's data needs its own name.
    GlimmoRun Run(std::vector<std::string> options, const std::string& dataDir = "data") {
        std::vector<std::string> arguments = {"--headless", "--data-dir",
                                              (Folder.Path / dataDir).string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunGlimmo(arguments);
    }

    EngineTests::TempFolder Folder;
};

TEST_F(HeadlessScreenshotTest, TheStartScreenAndAChapterAtTheDevicesSizeTheSameFromTheSameSeed) {
    // No app-open ad over the start screen.
    Folder.Write("chapter.script",
                 "at 0.1 sandbox admob appOpen fill 0\n"
                 "at 0.1 sandbox max appOpen fill 0\n"
                 "at 12.5 click Canvas/PlayButton\n"
                 "at 18.5 click Canvas/Chapter1\n"
                 "at 25 drag Canvas/Tray/Icon0 to Stage/Slot0 over 0.5\n");
    const std::string script = (Folder.Path / "chapter.script").string();
    // Both sessions get the same device, seed and script; only the tag differs. It separates the
    // pictures and also the data folders, so the second run does not start from what the first one
    // saved.
    auto session = [&](const std::string& tag) {
        return Run({"--device", "tablet-10", "--seed", "5", "--script", script, "--screenshot",
                    "12:" + Shot(tag + "-start"), "--screenshot", "27:" + Shot(tag + "-chapter")},
                   "data-" + tag);
    };
    const GlimmoRun first = session("first");
    ASSERT_EQ(first.Exit, 0) << first.Err;

    for (const char* name : {"first-start", "first-chapter"}) {
        SCOPED_TRACE(name);
        std::optional<Picture> picture = Picture::Load(Shot(name));
        ASSERT_TRUE(picture);
        // The tablet's screen, not the phone's.
        EXPECT_EQ(picture->Width, 1920);
        EXPECT_EQ(picture->Height, 1200);
        EXPECT_GT(picture->DistinctColours(), 2000u) << "a blank or flat frame";
    }

    const GlimmoRun second = session("second");
    ASSERT_EQ(second.Exit, 0) << second.Err;
    for (const char* name : {"start", "chapter"}) {
        SCOPED_TRACE(name);
        const std::string a = Bytes(Shot(std::string("first-") + name));
        // Two missing files would both read as empty and compare equal, so the first must have
        // content before the comparison means anything.
        EXPECT_FALSE(a.empty());
        // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents of both
        // files.
        EXPECT_TRUE(a == Bytes(Shot(std::string("second-") + name))) << "not the same bytes";
    }
}

TEST_F(HeadlessScreenshotTest, ARunLastsUntilItsLastScreenshotAndNamesTheOnesItCouldNotTake) {
    // At full speed with nothing else to do, the run ends right after its last screenshot.
    const GlimmoRun timed = Run({"--speed", "max", "--screenshot", "3:" + Shot("three")});
    ASSERT_EQ(timed.Exit, 0) << timed.Err;
    EXPECT_THAT(timed.Out, HasSubstr("Session: 3.0 s"));
    EXPECT_TRUE(std::filesystem::exists(Shot("three")));

    Folder.Write("quit.script", "at 1 quit\n");
    // The script quits at 1, between the two requests: 0.5 is already taken by then and 4 is never
    // reached. The exit code must still be 0, as a missed picture is only a warning.
    const GlimmoRun quit = Run({"--script", (Folder.Path / "quit.script").string(), "--screenshot",
                                "0.5:" + Shot("early"), "--screenshot", "4:" + Shot("late")});
    ASSERT_EQ(quit.Exit, 0) << quit.Err;
    EXPECT_TRUE(std::filesystem::exists(Shot("early")));
    EXPECT_FALSE(std::filesystem::exists(Shot("late")));
    EXPECT_THAT(quit.Err, HasSubstr("warning: Screenshot " + Shot("late") +
                                    " at 4.000 s not taken: the session ended at 1.000 s"));
    EXPECT_THAT(quit.Err, testing::Not(HasSubstr(Shot("early"))));
}

TEST_F(HeadlessScreenshotTest, AScreenshotGoesIntoANewFolderOrIsSaidToFailAndTheRunGoesOn) {
    // A regular file takes the name the second screenshot needs for its parent folder, so that
    // folder cannot be created.
    Folder.Write("blocker", "a file where a folder would be");
    const std::string fresh = (Folder.Path / "shots" / "new" / "shot.png").string();
    const std::string blocked = (Folder.Path / "blocker" / "shot.png").string();
    // Both pictures are due at 0.5 and the session is to last until 1, so the reported 1.0 s shows
    // that the failed write did not cut it short.
    const GlimmoRun run =
        Run({"--seconds", "1", "--screenshot", "0.5:" + fresh, "--screenshot", "0.5:" + blocked});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_TRUE(Picture::Load(fresh));
    EXPECT_THAT(run.Err, HasSubstr(blocked));
    EXPECT_THAT(run.Out, HasSubstr("Session: 1.0 s"));
}

}  // namespace
}  // namespace AppTests
