/*
 * Runs the built glimmo-data program as a separate process and checks its exit code, its output
 * and the asset file it leaves behind. Each test starts from a content folder with two sprites,
 * two controllers, a scene and one asset; Run passes the arguments through the shell and gathers
 * both output streams from files. Failures follow one pattern: exit code 1 for data the tool can't
 * use, 2 for bad arguments, with one line on the error stream and the asset unchanged.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/support/TempFolder.h"

namespace GameTests {
namespace {

using Json = nlohmann::ordered_json;

// Reads in binary, so a comparison with Original is byte for byte. A file that can't be opened
// gives an empty text.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

struct ToolRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs the built glimmo-data over a content folder of its own.
class GlimmoDataToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HeroA", "HeroB"}) {
            Content.Write(
                "sprites/" + std::string(name) + ".sprite.json",
                R"({"image": "sheet.png", "rect": {"x": 0, "y": 0, "width": 8, "height": 8}})");
            Content.Write(
                "anim/" + std::string(name) + ".controller.json",
                Json{{"states", {{{"name", "Loop1"}, {"frames", {name}}, {"frameRate", 1}}}}}
                    .dump());
        }
        Content.Write("assets/Chapter.asset.json", Original);
        Content.Write("scenes/Authoring.scene.json", R"({"objects": [
            {"name": "Cast", "children": [
                {"name": "A", "components": [
                    {"type": "Engine.SpriteRenderer", "sprite": "HeroA"},
                    {"type": "Engine.Animator", "controller": "HeroA"}]},
                {"name": "B", "components": [
                    {"type": "Engine.SpriteRenderer", "sprite": "HeroB"},
                    {"type": "Engine.Animator", "controller": "HeroB"}]}]}]})");
    }

    // Each argument goes in single quotes, so the space in "Cast/B, Cast/A" stays inside one
    // argument; an argument must not hold a single quote itself. The next run overwrites the two
    // output files, so their text is copied into the result at once.
    ToolRun Run(const std::vector<std::string>& arguments) {
        std::string command = std::string("'") + GLIMMO_DATA_TOOL + "'";
        for (const std::string& argument : arguments) {
            command += " '" + argument + "'";
        }
        const std::filesystem::path out = Output.Path / "out.txt";
        const std::filesystem::path err = Output.Path / "err.txt";
        command += " >'" + out.string() + "' 2>'" + err.string() + "'";
        int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code. A shell that did not exit normally
        // gives -1, which matches no code the tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(out), FileText(err)};
    }
    std::string Asset() const { return (Content.Path / "assets/Chapter.asset.json").string(); }
    Json Saved() const { return Json::parse(FileText(Asset())); }

    // The second character leaves out its sprite and offset, so the commands also have to add
    // members that are not there yet.
    const std::string Original = R"({
  "type": "GlimmoData", "mode": "Mode3",
  "_charactersDataMode1": [
    {"character_Sprite": "HeroB", "scaleFactor": 2, "offset": [1, 2, 3]},
    {"alignTransform": true, "scaleFactor": 3}],
  "defaultScale": 0.5, "defaultPos": [0, -1.5, 0]
}
)";
    EngineTests::TempFolder Content;
    EngineTests::TempFolder Output;
};

TEST_F(GlimmoDataToolTest, AppliesEachCommandAndWritesTheAssetBack) {
    struct Case {
        std::vector<std::string> Extra;
        const char* Command;
        Json First;  // the members of the first character to expect
        Json Second;
    };
    // AssignDefaultScale turns the scale factors 2 and 3 both into 0.5, while the alignment
    // command leaves the first at 2. AssignData pairs objects with characters by position: listing
    // Cast/B first gives HeroB to character 0 and HeroA to character 1, and the space after the
    // comma is not part of the path.
    const Case cases[] = {
        {{}, "AssignDefaultScale", {{"scaleFactor", 0.5}}, {{"scaleFactor", 0.5}}},
        {{}, "AssignDefaultPos", {{"offset", {0.0, -1.5, 0.0}}}, {{"offset", {0.0, -1.5, 0.0}}}},
        {{},
         "AssignTruetoScaleandTransform",
         {{"alignTransform", true}, {"alignScale", true}, {"scaleFactor", 2}},
         {{"alignTransform", true}, {"alignScale", true}}},
        {{"--scene", "Authoring", "--objects", "Cast/B, Cast/A"},
         "AssignData",
         {{"character_Sprite", "HeroB"}, {"_runtTimeAnimator", "HeroB"}},
         {{"character_Sprite", "HeroA"}, {"_runtTimeAnimator", "HeroA"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Command);
        // The previous command rewrote the asset, so each case puts the original text back first.
        Content.Write("assets/Chapter.asset.json", Original);
        std::vector<std::string> arguments = {test.Command, Asset()};
        arguments.insert(arguments.end(), test.Extra.begin(), test.Extra.end());
        ToolRun run = Run(arguments);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        Json saved = Saved();
        EXPECT_EQ(saved["mode"], "Mode3");
        EXPECT_EQ(saved["defaultScale"], 0.5);
        // Only the listed members are compared. JSON numbers compare by value, so 2 also matches a
        // saved 2.0.
        for (const auto& [key, value] : test.First.items()) {
            EXPECT_EQ(saved["_charactersDataMode1"][0][key], value) << key;
        }
        for (const auto& [key, value] : test.Second.items()) {
            EXPECT_EQ(saved["_charactersDataMode1"][1][key], value) << key;
        }
    }
}

TEST_F(GlimmoDataToolTest, TooFewObjectsStopWithOneLineAndLeaveTheFile) {
    // One object for two characters: the error counts characters from 0, so the one left over is
    // character 1.
    ToolRun run = Run({"AssignData", Asset(), "--scene", "Authoring", "--objects", "Cast/A"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_NE(run.Err.find("character 1 has no source object"), std::string::npos) << run.Err;
    EXPECT_EQ(FileText(Asset()), Original);

    // Here the count fits, but the second path names nothing. The first path does resolve, so the
    // unchanged file shows that a partial result is not saved.
    run = Run({"AssignData", Asset(), "--scene", "Authoring", "--objects", "Cast/A,Cast/Nobody"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("no object Cast/Nobody"), std::string::npos) << run.Err;
    EXPECT_EQ(FileText(Asset()), Original);
}

TEST_F(GlimmoDataToolTest, AnUnreadableAssetFailsWithOneLine) {
    Content.Write("assets/Broken.asset.json", R"({"type": "GlimmoData", "mode": "Mode9"})");
    const std::string broken = (Content.Path / "assets/Broken.asset.json").string();
    // The first file exists but has a mode the tool rejects; the second does not exist.
    for (const std::string& file : {broken, (Content.Path / "assets/None.asset.json").string()}) {
        SCOPED_TRACE(file);
        ToolRun run = Run({"AssignDefaultPos", file});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
    EXPECT_EQ(FileText(broken), R"({"type": "GlimmoData", "mode": "Mode9"})");
}

TEST_F(GlimmoDataToolTest, BadArgumentsExitWithTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"AssignDefaultScale"},
        {"Assign", Asset()},
        {"AssignDefaultScale", Asset(), "extra"},
        {"AssignDefaultScale", Asset(), "--colour", "red"},
        {"AssignDefaultScale", Asset(), "--content"},
        {"AssignDefaultScale", Asset(), "--scene", "Authoring"},
        {"AssignData", Asset(), "--scene", "Authoring"},
        {"AssignDefaultScale", (Content.Path / "assets/Chapter.json").string()},
        {"AssignDefaultScale", Asset(), "--content", Output.Path.string()},
    };
    for (const auto& arguments : cases) {
        std::string line;
        for (const auto& argument : arguments) {
            line += argument + " ";
        }
        SCOPED_TRACE(line);
        ToolRun run = Run(arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
    // Checked once after all the cases: none of them may have written to the asset, including
    // those that name it together with a valid command.
    EXPECT_EQ(FileText(Asset()), Original);

    ToolRun help = Run({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Out.find("Usage: glimmo-data COMMAND ASSET_FILE"), std::string::npos);
}

}  // namespace
}  // namespace GameTests
