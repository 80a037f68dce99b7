// glimmo-synth run as the build runs it: the same recipes give the same bytes, and a sound
// recipe it cannot follow stops it with one line naming the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/support/TempFolder.h"
#include "tests/tools/support/ToolRun.h"

namespace SynthTests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;
using ToolTests::FilesUnder;
using ToolTests::ReadText;
using ToolTests::ToolRun;

// Exercises the synth tool from outside and judges it by its exit code, its error text and the
// files it leaves. Good runs read the real content and are compared with one another and with the
// already generated files. Failing runs mostly work on a scratch copy of the recipes with one
// thing spoilt or removed, so the source recipes are never edited. Each case makes its own
// temporary folder, which keeps one case's output from being mistaken for another's.
ToolRun RunTool(const fs::path& content, const fs::path& out, const std::string& more,
                const fs::path& scratch) {
    return ToolTests::RunTool(GLIMMO_SYNTH_TOOL, content, out, more, scratch);
}

TEST(SynthToolTest, TheSameRecipesGiveTheSameBytes) {
    // Makes and Leaves are paths relative to the output folder, the same form as the keys
    // FilesUnder returns.
    struct Case {
        const char* Arguments;
        const char* Makes;
        const char* Leaves;
    };
    // The two cases mirror each other: each one's Leaves belongs to the group the other asks for.
    // The menu theme counts as UI output, so --no-ui must leave it out.
    const Case cases[] = {
        {"--chapter Mode4 --no-ui", "audio/Mode4_Acid_B.wav", "audio/MenuTheme.wav"},
        {"--ui-only", "audio/MenuTheme.wav", "audio/Mode4_Acid_A.wav"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Arguments);
        EngineTests::TempFolder scratch;
        // Separate output folders keep the second run from overwriting, or finding, what the first
        // one made.
        for (const char* out : {"first", "second"}) {
            ToolRun run = RunTool(GLIMMO_SOURCE_CONTENT_DIR, scratch.Path / out, test.Arguments,
                                  scratch.Path);
            ASSERT_EQ(run.ExitCode, 0) << run.Errors;
        }
        auto first = FilesUnder(scratch.Path / "first");
        auto second = FilesUnder(scratch.Path / "second");
        EXPECT_TRUE(first.count(test.Makes));
        EXPECT_FALSE(first.count(test.Leaves)) << "only what was asked for";
        EXPECT_FALSE(first.count("audio/Mode1_Kick_A.wav")) << "only the chapter asked for";
        // The loop below walks only the first run's names, so a file made by the second run alone
        // would go unseen without this size check.
        ASSERT_EQ(first.size(), second.size());
        for (const auto& [name, bytes] : first) {
            // The count comes first because operator[] on a map inserts an empty entry for a name
            // it lacks; && stops before that happens.
            EXPECT_TRUE(second.count(name) && second[name] == bytes) << name << " differs";
            // The build's own run made the same bytes.
            EXPECT_EQ(ReadText(fs::path(GLIMMO_GENERATED_CONTENT_DIR) / name), bytes) << name;
        }
    }
}

// A content folder holding the real recipes, where a test may spoil one.
fs::path CopyRecipes(const fs::path& into) {
    const fs::path content = into / "content";
    fs::create_directories(content);
    // Copying creates only the last folder of the target path, hence create_directories above.
    // Without the recursive option the subfolders, such as sound, would be left out.
    fs::copy(fs::path(GLIMMO_SOURCE_CONTENT_DIR) / "recipes", content / "recipes",
             fs::copy_options::recursive);
    return content;
}

// A recipe spoilt one way, and what the tool must say of it.
struct SpoiltRecipe {
    const char* Name;
    std::function<void(json&)> Spoil;  // none: the file is not JSON at all
    // Matched as a substring of the error text, so the wording around it is free to change.
    const char* Says;
};

// The tool, given the real recipes with `recipe` spoilt, stops with one line naming the file and
// writes nothing.
void ExpectItStopsNamingTheFile(const fs::path& recipe, const std::string& arguments,
                                const SpoiltRecipe& test) {
    SCOPED_TRACE(test.Name);
    EngineTests::TempFolder scratch;
    const fs::path content = CopyRecipes(scratch.Path);
    // A case built with nullptr holds an empty std::function, which tests false here.
    if (test.Spoil) {
        json spoilt = json::parse(ReadText(content / recipe));
        test.Spoil(spoilt);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the tool reads it.
        std::ofstream(content / recipe, std::ios::binary) << spoilt.dump(4);
    } else {
        std::ofstream(content / recipe, std::ios::binary) << "{\"mode\": \"Mode1\",";
    }
    ToolRun run = RunTool(content, scratch.Path / "out", arguments, scratch.Path);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_THAT(run.Errors, HasSubstr((content / recipe).string()));
    EXPECT_THAT(run.Errors, HasSubstr(test.Says));
    // Exactly one newline means the message is a single, terminated line; a second complaint on
    // its own line would fail here.
    EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
    EXPECT_FALSE(fs::exists(scratch.Path / "out" / "audio")) << "nothing written";
}

TEST(SynthToolTest, ASoundRecipeItCannotFollowStopsItWithOneLineNamingTheFile) {
    // Relative to the content folder, because the helper joins it to its own scratch copy.
    const fs::path recipe = fs::path("recipes") / "sound" / "Mode1.sound.json";
    // Each case makes one edit to a fresh copy, so the expected text can be tied to that edit
    // alone.
    const SpoiltRecipe cases[] = {
        {"not JSON", nullptr, "not valid JSON"},
        {"an unknown character",
         [](json& r) { r["parts"]["Mode1_Tuba"] = r["parts"]["Mode1_Bass"]; },
         "'Mode1_Tuba' is not a character of Mode1"},
        {"a character without its entry", [](json& r) { r["parts"].erase("Mode1_Hats"); },
         "Mode1_Hats: has no entry"},
        {"a mark a pattern does not have",
         [](json& r) { r["parts"]["Mode1_Kick"]["pattern"] = "X..z"; }, "'pattern' has 'z'"},
        {"a pattern that does not fit the loop",
         [](json& r) { r["parts"]["Mode1_Snare"]["pattern"] = "X...."; }, "do not divide"},
        {"a setting out of range",
         [](json& r) { r["parts"]["Mode1_Kick"]["instrument"]["decay"] = -1; },
         "'decay' must be a number"},
        {"a setting the instrument does not have",
         [](json& r) { r["parts"]["Mode1_Pad"]["instrument"]["wobble"] = 1; },
         "unknown setting 'wobble'"},
        {"a syllable nobody can sing",
         [](json& r) { r["parts"]["Mode1_Chant"]["syllables"] = {"xq"}; }, "cannot sing 'xq'"},
        {"a second loop the chapter does not ask for",
         [](json& r) { r["parts"]["Mode1_Bass"]["alt"] = json::object(); }, "has an 'alt'"},
        {"no second loop where the chapter asks for one",
         [](json& r) { r["parts"]["Mode1_Kick"].erase("alt"); }, "needs an 'alt'"},
        {"a progression longer than the loop", [](json& r) { r["progression"][0]["beats"] = 8; },
         "the progression lasts"},
    };
    for (const SpoiltRecipe& test : cases) {
        ExpectItStopsNamingTheFile(recipe, "--chapter Mode1", test);
    }
}

TEST(SynthToolTest, AThemeRecipeItCannotFollowStopsItNamingTheFile) {
    const fs::path recipe = fs::path("recipes") / "sound" / "MenuTheme.theme.json";
    // For the tempo case: at 48,000 samples a second and 110 beats a minute, one beat lasts
    // 2,880,000 / 110 = 26,181.8 samples, so only a multiple of 11 beats would come out whole.
    const SpoiltRecipe cases[] = {
        {"a part that names no instrument",
         [](json& r) { r["parts"]["MenuTheme_Pad"]["part"] = "tuba"; }, "'part' must name"},
        {"no loudness", [](json& r) { r.erase("loudness"); }, "'loudness' must be"},
        {"a loop of no whole number of samples", [](json& r) { r["tempo"] = 110; },
         "not a whole number of samples"},
        {"a sound recipe's own problem", [](json& r) { r["progression"][0]["beats"] = 8; },
         "the progression lasts"},
    };
    for (const SpoiltRecipe& test : cases) {
        // The theme is made with the UI sounds, so this argument reaches its recipe without
        // involving the chapters.
        ExpectItStopsNamingTheFile(recipe, "--ui-only", test);
    }
}

TEST(SynthToolTest, AChapterWithoutItsSoundRecipeIsNamed) {
    EngineTests::TempFolder scratch;
    const fs::path content = CopyRecipes(scratch.Path);
    fs::remove(content / "recipes" / "sound" / "Mode2.sound.json");
    // No arguments means no narrowing to one chapter or to the UI. The other recipes are intact,
    // so the missing audio folder shows that one absent recipe holds back all output.
    ToolRun run = RunTool(content, scratch.Path / "out", "", scratch.Path);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_THAT(run.Errors, HasSubstr("Mode2.sound.json"));
    EXPECT_FALSE(fs::exists(scratch.Path / "out" / "audio")) << "nothing written";
}

TEST(SynthToolTest, AnOutputItCannotWriteStopsItNamingTheFile) {
    EngineTests::TempFolder scratch;
    // A plain file sits where the tool needs a folder, so creating the folder or anything inside
    // it has to fail, whatever permissions the test runs with.
    scratch.Write("out/audio", "in the way");
    ToolRun run =
        RunTool(GLIMMO_SOURCE_CONTENT_DIR, scratch.Path / "out", "--ui-only", scratch.Path);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_THAT(run.Errors, HasSubstr((scratch.Path / "out" / "audio").string()));
    EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
}

}  // namespace
}  // namespace SynthTests
