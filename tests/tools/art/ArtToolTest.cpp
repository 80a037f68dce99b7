// glimmo-art run as the build runs it: the same recipes give the same bytes, and a recipe it
// cannot use stops it with one line naming the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/engine/support/TempFolder.h"
#include "tests/tools/support/ToolRun.h"

namespace ArtTests {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ToolTests::FilesUnder;
using ToolTests::ReadText;
using ToolTests::ToolRun;

// The art tool over a content folder, into an output folder.
ToolRun RunArt(const fs::path& content, const fs::path& out, const std::string& more,
               const fs::path& scratch) {
    return ToolTests::RunTool(GLIMMO_ART_TOOL, content, out, more, scratch);
}

TEST(ArtToolTest, TheSameRecipesGiveTheSameBytes) {
    EngineTests::TempFolder scratch;
    // Each run gets an output folder of its own, so the second cannot find or reuse what the first
    // wrote.
    for (const char* out : {"first", "second"}) {
        ToolRun run =
            RunArt(GLIMMO_SOURCE_CONTENT_DIR, scratch.Path / out, "--chapter Mode1", scratch.Path);
        // Stops at a failed run, since comparing half-written folders would only bury the tool's
        // own message.
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    }
    auto first = FilesUnder(scratch.Path / "first");
    auto second = FilesUnder(scratch.Path / "second");
    // Two empty outputs would compare as equal, so an empty first run has to fail here.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first.count("sprites/Mode1_Kick.png"));
    EXPECT_TRUE(first.count("sprites/Icons_Mode1.png"))
        << "the tray's icons in a sheet of their own";
    EXPECT_TRUE(first.count("anim/Slot.controller.json"));
    EXPECT_FALSE(first.count("sprites/Mode2_Kick.png")) << "only the chapter asked for";
    // The loop below walks only the first run's names; equal sizes are what rule out an extra file
    // in the second.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        // The count comes first because indexing a missing name would add it to the map with empty
        // bytes.
        EXPECT_TRUE(second.count(name) && second[name] == bytes) << name << " differs";
    }
}

// A content folder holding the real recipes, where a test may spoil one.
fs::path CopyRecipes(const fs::path& into) {
    // The copy below makes its own target folder but not that folder's parents, so content has to
    // exist first.
    const fs::path content = into / "content";
    fs::create_directories(content);
    // Without the recursive option the chapters and art subfolders would be left behind.
    fs::copy(fs::path(GLIMMO_SOURCE_CONTENT_DIR) / "recipes", content / "recipes",
             fs::copy_options::recursive);
    return content;
}

TEST(ArtToolTest, ARecipeItCannotUseStopsItWithOneLineNamingTheFile) {
    const fs::path chapter = "recipes/chapters/Mode1.chapter.json";
    const fs::path looks = "recipes/art/looks.json";
    struct Case {
        const char* Name;
        fs::path File;
        std::string From, To;  // the edit; an empty From replaces the whole file with To
        const char* Says;
    };
    // Each From must match the recipe's text exactly, spacing included. The tempo edit takes its
    // trailing comma along, so the rest still parses and the complaint is about the missing
    // member, not the JSON.
    const Case cases[] = {
        {"not JSON", chapter, "", "{\"mode\": \"Mode1\",", "not valid JSON"},
        {"unknown role", chapter, "\"role\": \"bass\"", "\"role\": \"tuba\"", "unknown role"},
        {"unknown costume", chapter, "\"costume\": \"cap\"", "\"costume\": \"monocle\"",
         "unknown costume"},
        {"no tempo", chapter, "\"tempo\": 96,", "", "tempo"},
        {"bad colour", chapter, "\"#3a2a3f\"", "\"purple\"", "palette.background"},
        {"unknown body shape", looks, "\"shape\": \"drum\"", "\"shape\": \"cube\"",
         "unknown body shape"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // A fresh copy per case keeps one case's edit out of the next.
        EngineTests::TempFolder scratch;
        const fs::path content = CopyRecipes(scratch.Path);
        std::string text = ReadText(content / test.File);
        if (test.From.empty()) {
            text = test.To;
        } else {
            // Only the first match is edited: where several characters share a value, the later
            // ones keep theirs.
            auto at = text.find(test.From);
            // A recipe that no longer holds the text stops the test here, rather than letting
            // replace throw on npos.
            ASSERT_NE(at, std::string::npos) << test.From;
            text.replace(at, test.From.size(), test.To);
        }
        // The temporary stream closes at the end of this statement, so the edit is on disk before
        // the tool starts.
        std::ofstream(content / test.File, std::ios::binary) << text;
        ToolRun run = RunArt(content, scratch.Path / "out", "--chapter Mode1", scratch.Path);
        EXPECT_EQ(run.ExitCode, 1);
        // The whole path is expected, content folder included, not just the file's name.
        EXPECT_THAT(run.Errors, HasSubstr((content / test.File).string()));
        EXPECT_THAT(run.Errors, HasSubstr(test.Says));
        // One newline means one finished line: an unended message counts 0, and a second line
        // counts 2.
        EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
    }
}

TEST(ArtToolTest, AnOutputItCannotWriteStopsItNamingTheFile) {
    EngineTests::TempFolder scratch;
    // A file where the sprites' folder should be.
    scratch.Write("out/sprites", "in the way");
    ToolRun run =
        RunArt(GLIMMO_SOURCE_CONTENT_DIR, scratch.Path / "out", "--no-chapters", scratch.Path);
    EXPECT_EQ(run.ExitCode, 1);
    // A path to something inside sprites would match as well, since this is a substring check.
    EXPECT_THAT(run.Errors, HasSubstr((scratch.Path / "out" / "sprites").string()));
    EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
}

TEST(ArtToolTest, AMissingChapterIsNamed) {
    EngineTests::TempFolder scratch;
    ToolRun run =
        RunArt(GLIMMO_SOURCE_CONTENT_DIR, scratch.Path / "out", "--chapter Mode9", scratch.Path);
    EXPECT_EQ(run.ExitCode, 1);
    // The chapter name given on the command line reappears as the recipe's file name, Mode9 as
    // Mode9.chapter.json.
    EXPECT_THAT(run.Errors, HasSubstr("Mode9.chapter.json"));
}

}  // namespace
}  // namespace ArtTests
