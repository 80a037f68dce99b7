/*
 * Runs the stage tool as a separate process and judges it by its exit code, error text and written
 * files. One test builds from the source recipes and compares the output with the generated
 * content; the other spoils one file in a copy of the recipes per case and expects the tool to
 * refuse. Output and copies go to temporary folders, so the source recipes are read but not
 * changed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/support/TempFolder.h"
#include "tests/tools/stage/StageContentFixture.h"
#include "tests/tools/support/ToolRun.h"

namespace StageTests {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;
using ToolTests::ReadText;
using ToolTests::ToolRun;

// Passes no extra arguments; scratch receives the file with the tool's error output.
ToolRun RunTool(const fs::path& content, const fs::path& out, const fs::path& scratch) {
    return ToolTests::RunTool(GLIMMO_STAGE_TOOL, content, out, "", scratch);
}

// The recipes the tool reads, copied where a test may spoil them.
fs::path CopyRecipes(const fs::path& into) {
    const fs::path content = into / "content";
    fs::create_directories(content);
    fs::copy(StageContentFixture::SourceContent() / "recipes", content / "recipes",
             fs::copy_options::recursive);
    return content;
}

// The ordered JSON type keeps the keys in their order, so the edit is the one change to the data.
// The output stream is a temporary that closes at the end of its statement, so the file is
// complete before the tool reads it.
void EditJson(const fs::path& file, const std::function<void(Json&)>& edit) {
    Json document = Json::parse(ReadText(file));
    edit(document);
    std::ofstream(file, std::ios::binary) << document.dump(4);
}

TEST(StageToolTest, TheBuildsStageIsWhatTheRecipesMakeByteForByte) {
    EngineTests::TempFolder scratch;
    const ToolRun run =
        RunTool(StageContentFixture::SourceContent(), scratch.Path / "out", scratch.Path);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    size_t files = 0;
    // The walk covers what the tool wrote, so a file it left out shows up only in the count below.
    // A written file with no generated counterpart is compared with the empty string that ReadText
    // gives for a file it cannot open.
    for (const auto& entry : fs::recursive_directory_iterator(scratch.Path / "out")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        const fs::path relative = fs::relative(entry.path(), scratch.Path / "out");
        SCOPED_TRACE(relative.string());
        EXPECT_EQ(ReadText(entry.path()),
                  ReadText(StageContentFixture::GeneratedContent() / relative));
    }
    // A data asset and a scene per chapter.
    EXPECT_EQ(files, 2 * StageContentFixture::ChapterRecipes().size());
}

TEST(StageToolTest, ABadRecipeStopsTheToolWithOneLineNamingItsFile) {
    struct Case {
        const char* What;
        const char* File;  // under content/recipes
        std::function<void(const fs::path&)> Spoil;
        const char* Says;
    };
    const Case cases[] = {
        {"unreadable JSON", "chapters/Mode3.chapter.json",
         [](const fs::path& file) { std::ofstream(file) << "{\"mode\": \"Mode3\","; },
         "not valid JSON"},
        {"a character without its id", "chapters/Mode1.chapter.json",
         [](const fs::path& file) {
             EditJson(file, [](Json& recipe) { recipe["characters"][4].erase("id"); });
         },
         "characters[4].id: missing"},
        {"sound2 not a flag", "chapters/Mode2.chapter.json",
         [](const fs::path& file) {
             EditJson(file, [](Json& recipe) { recipe["characters"][0]["sound2"] = "yes"; });
         },
         "characters[0].sound2"},
        {"a colour that is none", "chapters/Mode4.chapter.json",
         [](const fs::path& file) {
             EditJson(file, [](Json& recipe) { recipe["palette"]["accents"][1] = "orange"; });
         },
         "palette.accents[1]"},
        {"two recipes of one mode", "chapters/Mode5.chapter.json",
         [](const fs::path& file) {
             // Mode5's recipe is still valid JSON and clashes only with Mode1's, so the tool has
             // to compare recipes with each other. The error must name Mode5's file as well as the
             // repeated mode.
             EditJson(file, [](Json& recipe) { recipe["mode"] = "Mode1"; });
         },
         "Mode1"},
        {"no layout", "stage/layout.json", [](const fs::path& file) { fs::remove(file); },
         "cannot be read"},
        {"two slots' bodies overlapping", "stage/layout.json",
         [](const fs::path& file) {
             EditJson(file, [](Json& layout) { layout["slots"]["x"][3] = 0; });
         },
         "slots.x[3]"},
    };
    for (const Case& spoilt : cases) {
        SCOPED_TRACE(spoilt.What);
        EngineTests::TempFolder scratch;
        const fs::path content = CopyRecipes(scratch.Path);
        spoilt.Spoil(content / "recipes" / spoilt.File);
        const ToolRun run = RunTool(content, scratch.Path / "out", scratch.Path);
        // A tool ended by a signal does not yield 1, so a crash is not taken for a refusal.
        EXPECT_EQ(run.ExitCode, 1);
        // Counts line ends: a message without a newline gives 0 and one of two lines gives 2, and
        // both fail.
        EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
        EXPECT_THAT(run.Errors, HasSubstr(fs::path(spoilt.File).filename().string()));
        EXPECT_THAT(run.Errors, HasSubstr(spoilt.Says));
        // Nothing is written from recipes that do not all hold.
        EXPECT_FALSE(fs::exists(scratch.Path / "out"));
    }
}

}  // namespace
}  // namespace StageTests
