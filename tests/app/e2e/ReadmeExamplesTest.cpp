// The README's examples, run as a reader would from a folder of their own: every indented
// `scripts/play.sh OPTIONS` line, with the script the README shows saved under the name it
// gives. The built glimmo stands in for scripts/play.sh, which would set up and build first and
// then run glimmo with the same options in the same folder.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/e2e/SessionFiles.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* PlayCommand = "scripts/play.sh ";

struct Readme {
    std::vector<std::string> Commands;
    // Lines calling glimmo by a name no shell knows.
    std::vector<std::string> BareGlimmo;
    // The indented block of "at …" lines, as the file the README names for it.
    std::string Script;
};

Readme ReadReadme() {
    std::ifstream file(std::filesystem::path(GLIMMO_SOURCE_CONTENT_DIR).parent_path() /
                       "README.md");
    Readme readme;
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with("    ")) {
            continue;
        }
        const std::string code = line.substr(4);
        // The web version's lines build and serve a page, not glimmo options: the browser test
        // plays them.
        if (code.starts_with(std::string(PlayCommand) + "--web")) {
            continue;
        }
        if (code.starts_with(PlayCommand) && code.size() > std::string(PlayCommand).size()) {
            readme.Commands.push_back(code);
        } else if (code.starts_with("glimmo ")) {
            readme.BareGlimmo.push_back(code);
        } else if (code.starts_with("at ")) {
            readme.Script += code + "\n";
        }
    }
    return readme;
}

struct ExampleRun {
    int Exit = -1;
    std::string Err;
};

// The line through the shell, in the folder, without a display, glimmo for scripts/play.sh; the
// folders an example makes with mktemp go inside it.
ExampleRun RunInFolder(const std::string& line, const std::filesystem::path& folder) {
    const std::string command =
        "cd '" + folder.string() +
        "' && TMPDIR=. env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 300 '" +
        std::string(GLIMMO_EXE) + "' " + line.substr(std::string(PlayCommand).size()) +
        " 2>stderr >stdout";
    const int status = std::system(command.c_str());
    ExampleRun run;
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(folder / "stderr").rdbuf();
    run.Err = err.str();
    return run;
}

TEST(ReadmeExamplesTest, EveryExampleRunsAsWrittenFromAFolderOfItsOwn) {
    const Readme readme = ReadReadme();
    ASSERT_THAT(readme.Commands, Not(IsEmpty()));
    ASSERT_THAT(readme.Script, Not(IsEmpty()));
    EXPECT_THAT(readme.BareGlimmo, IsEmpty()) << "not on the path: run it through scripts/play.sh";
    for (const std::string& line : readme.Commands) {
        SCOPED_TRACE(line);
        EngineTests::TempFolder folder;
        std::ofstream(folder.Path / "play.script") << readme.Script;
        const ExampleRun run = RunInFolder(line, folder.Path);
        ASSERT_EQ(run.Exit, 0) << run.Err;
        // Every file an example names lands in its folder.
        for (const char* named : {"start.png", "play.trace.jsonl", "play.wav"}) {
            if (line.find(named) != std::string::npos) {
                EXPECT_TRUE(std::filesystem::exists(folder.Path / named)) << named;
            }
        }
        // The scripted session plays: a chapter opens and characters go onto its stage.
        if (line.find("--script") != std::string::npos) {
            const std::vector<nlohmann::json> records = ReadTrace(folder.Path / "play.trace.jsonl");
            EXPECT_THAT(LoadedScenes(records), Contains("GameplayMode1"));
            int equips = 0;
            for (const nlohmann::json& record : records) {
                equips +=
                    record.value("kind", "") == "prefs" && record.value("key", "") == "EquipCount";
            }
            EXPECT_EQ(equips, 2) << "both drags put a character on the stage";
        }
    }
}

}  // namespace
}  // namespace AppTests
