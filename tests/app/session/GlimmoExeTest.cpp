/*
 * Runs glimmo with command-line arguments and judges it from outside, by its exit code, its two
 * output streams and the files it leaves. Tests that need a working setup build their arguments
 * with With, which puts the shared folders ahead of the test's own options. Data, scripts, traces
 * and mixes go below the Work folder, so the tests stay apart. The exit codes checked are 0 for a
 * normal end, 1 for missing content and 2 for a bad argument or script.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/trace/TraceFile.h"
#include "tests/app/support/AppContent.h"
#include "tests/app/support/Glimmo.h"

namespace AppTests {
namespace {

using ::testing::HasSubstr;

class GlimmoExeTest : public ::testing::Test {
protected:
    // The options every run here shares: the tests' content, a data folder of their own.
    std::vector<std::string> Base() {
        // The fixture does not create the no-generated folder, so a run finds no generated files
        // there.
        return {"--content",   Content.Path().string(),
                "--data-dir",  (Work.Path / "data").string(),
                "--generated", (Work.Path / "no-generated").string()};
    }
    std::vector<std::string> With(std::vector<std::string> more) {
        std::vector<std::string> arguments = Base();
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
    std::string WriteScript(const std::string& text) {
        // The name is fixed, so a test that needs two scripts at the same time cannot get them by
        // calling this twice.
        Work.Write("session.script", text);
        return (Work.Path / "session.script").string();
    }
    // Lines of the standard error that are not empty.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Without probes the scene leaves out the AppTests.Probe components, a type that belongs to
    // the tests, and the click binding that goes with them.
    AppContent Content{false};
    EngineTests::TempFolder Work;
};

TEST_F(GlimmoExeTest, HelpDescribesTheOptionsAndExitsNormally) {
    GlimmoRun run = RunGlimmo({"--help"});
    EXPECT_EQ(run.Exit, 0);
    // F11 and Escape are keys rather than options, and the help has to name them as well.
    for (const char* option : {"--headless", "--device", "--data-dir", "--content", "--sandbox",
                               "--seed", "--fps", "--speed", "--seconds", "--script", "--trace",
                               "--record-mix", "--screenshot", "--quiet", "F11", "Escape"}) {
        EXPECT_THAT(run.Out, HasSubstr(option));
    }
    EXPECT_TRUE(run.Err.empty());
}

TEST_F(GlimmoExeTest, ABadArgumentOrScriptLineExitsWithTwoOnOneLine) {
    GlimmoRun option = RunGlimmo({"--fps", "fast"});
    EXPECT_EQ(option.Exit, 2);
    EXPECT_EQ(Lines(option.Err).size(), 1u) << option.Err;

    const std::string script = WriteScript("at 1 click Canvas/Button\n# fine\nat 2 jump\n");
    GlimmoRun run = RunGlimmo(With({"--script", script, "--trace", (Work.Path / "t").string()}));
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Err, script + ":3: unknown command 'jump'\n");
    // Nothing ran: no trace was begun.
    EXPECT_FALSE(std::filesystem::exists(Work.Path / "t"));
}

TEST_F(GlimmoExeTest, AMissingContentFolderExitsWithOne) {
    // Base already names a content folder that exists, so this run spells out its own arguments.
    GlimmoRun run = RunGlimmo({"--content", (Work.Path / "nowhere").string(), "--data-dir",
                               (Work.Path / "data").string(), "--seconds", "1"});
    EXPECT_EQ(run.Exit, 1);
    ASSERT_EQ(Lines(run.Err).size(), 1u) << run.Err;
    EXPECT_THAT(run.Err, HasSubstr("nowhere does not exist"));
}

TEST_F(GlimmoExeTest, AShortSessionWritesAStampedTraceAMixAndASummary) {
    // The third command names an object that is not in the scene: it must be traced with its error
    // while the run goes on and still exits with 0. The quit at 2.5 s sets the length that the
    // trace and the mix are checked against.
    const std::string script = WriteScript(
        "at 0.5 click Canvas/Button\n"
        "at 1 tap Canvas/Pad\n"
        "at 1.5 click Canvas/Missing\n"
        "at 2.5 quit\n");
    // The test does not make the out folder, so the files appear only if the program creates it.
    const std::filesystem::path trace = Work.Path / "out" / "session.jsonl";
    const std::filesystem::path mix = Work.Path / "out" / "session.wav";
    GlimmoRun run = RunGlimmo(With({"--script", script, "--trace", trace.string(), "--record-mix",
                                    mix.string(), "--seed", "7"}));
    ASSERT_EQ(run.Exit, 0) << run.Err;

    std::ifstream stream(trace);
    std::set<std::string> kinds;
    std::vector<nlohmann::json> scripted;
    bool initLoaded = false;
    int lines = 0;
    for (std::string line; std::getline(stream, line); ++lines) {
        // The last argument turns exceptions off: a line that is not JSON gives a discarded value,
        // and the assertion below can then show the line itself.
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(record.is_discarded()) << line;
        for (const char* key : {"t", "gt", "f", "kind"}) {
            ASSERT_TRUE(record.contains(key)) << line;
        }
        // Asks the trace file's own filter, so a kind that it would drop must not turn up among
        // the written lines.
        EXPECT_TRUE(GlimmoApp::TraceFile::Keeps(record["kind"].get<std::string>())) << line;
        kinds.insert(record["kind"]);
        if (record["kind"] == "script") {
            scripted.push_back(record);
        }
        // Once true it stays true, whatever records follow.
        initLoaded = initLoaded || (record["kind"] == "scene" && record["name"] == "Init" &&
                                    record["phase"] == "loaded");
    }
    EXPECT_GT(lines, 10);
    EXPECT_TRUE(initLoaded);
    // The ads bootstrap ran before the first scene: its analytics and ad calls are there.
    EXPECT_TRUE(kinds.count("event") && kinds.count("ad") && kinds.count("prefs")) << lines;
    // The failed command and the quit are recorded too, which makes one record for each script
    // line. Stopping here on a wrong count also guards the indexes below.
    ASSERT_EQ(scripted.size(), 4u);
    EXPECT_EQ(scripted[2]["error"], "no object at Canvas/Missing");
    EXPECT_DOUBLE_EQ(scripted[3]["t"].get<double>(), 2.5);

    EXPECT_THAT(run.Out, HasSubstr("Scenes: Init\n"));
    EXPECT_THAT(run.Out, HasSubstr("Trace: " + trace.string() + "\n"));
    EXPECT_THAT(run.Out, HasSubstr("Mix: " + mix.string() + " (2.5 s)\n"));
    EXPECT_TRUE(std::filesystem::exists(Work.Path / "data" / "prefs.json"));
}

TEST_F(GlimmoExeTest, ADisplayThatDoesNotAnswerGivesAHeadlessRunAndOneLineWhy) {
    GlimmoEnvironment environment;
    // No server listens there, and nothing is asked of the sound device.
    environment.Variables = {{"DISPLAY", ":4999"}, {"SDL_AUDIODRIVER", "dummy"}};
    environment.TimeoutSeconds = 30;
    // There is no --headless here, so the program tries to open a window first and has to fall
    // back by itself.
    GlimmoRun run = RunGlimmo(With({"--seconds", "1"}), environment);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Err);
    ASSERT_EQ(lines.size(), 1u) << run.Err;
    // Only the fixed words around the parentheses are compared; the reason between them may vary
    // with the system.
    EXPECT_THAT(lines[0], testing::StartsWith("glimmo: info: no window could be opened ("));
    EXPECT_THAT(lines[0], testing::EndsWith("): running headless"));
    EXPECT_THAT(run.Out, HasSubstr("Session: 1.0 s"));
}

TEST_F(GlimmoExeTest, QuietLeavesTheSummaryOutAndSecondsEndTheRun) {
    // With no script there is no quit command, so --seconds alone has to end this run.
    GlimmoRun run = RunGlimmo(With({"--seconds", "1", "--quiet"}));
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_TRUE(run.Out.empty()) << run.Out;
}

}  // namespace
}  // namespace AppTests
