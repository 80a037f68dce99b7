/*
 * Feeds argument lists to OptionParser::Parse together with a made-up Environment and checks the
 * CommandLine that comes back. A good line ends in Action::Run with its options in Values, a bad
 * one in Action::Fail with a message in Error, and a request for help in Action::Help. The cases
 * sit in tables that one loop per test walks, so a new rule usually needs just a new row. The
 * environment matters for the data folder, which is derived from the home or XDG folder when no
 * option names it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/cli/OptionParser.h"

namespace AppTests {
namespace {

using GlimmoApp::CommandLine;
using GlimmoApp::Environment;
using GlimmoApp::OptionParser;
using GlimmoApp::Speed;

// A fixed home, so that the default data folder expected below does not depend on who runs the
// tests. XdgDataHome is not set here, which leaves the fallback under Home in force.
Environment SomeHome() {
    Environment environment;
    environment.Home = "/home/player";
    return environment;
}

TEST(OptionParserTest, GoodCommandLines) {
    struct Case {
        // Called once the line has parsed to Run; each row looks just at the options it is about.
        std::vector<std::string> Arguments;
        std::function<void(const GlimmoApp::Options&)> Check;
    };
    const std::vector<Case> cases = {
        {{},
         [](const GlimmoApp::Options& o) {
             EXPECT_EQ(o.Fps, 60);
             EXPECT_EQ(o.Pace, Speed::Realtime);
             EXPECT_EQ(o.DataDir, "/home/player/.local/share/glimmo-encore");
             // Both content folders default to paths compiled into the test, so unlike DataDir
             // they do not follow the environment.
             EXPECT_EQ(o.ContentDir, GLIMMO_SOURCE_CONTENT_DIR);
             EXPECT_EQ(o.GeneratedDir, GLIMMO_GENERATED_CONTENT_DIR);
             EXPECT_FALSE(o.Seed || o.Seconds || o.Script || o.Trace || o.RecordMix || o.Sandbox ||
                          o.Headless || o.Quiet || o.Verbose);
         }},
        {{"--headless", "--device",    "tablet-10", "--data-dir", "/tmp/d",  "--content",
          "c",          "--generated", "g",         "--sandbox",  "s.json",  "--seed",
          "42",         "--fps",       "30",        "--trace",    "t.jsonl", "--record-mix",
          "m.wav",      "--quiet",     "--verbose"},
         [](const GlimmoApp::Options& o) {
             // Quiet and Verbose are accepted side by side; the parser does not treat them as a
             // contradiction.
             EXPECT_TRUE(o.Headless && o.Quiet && o.Verbose);
             EXPECT_EQ(o.Device, "tablet-10");
             EXPECT_EQ(o.DataDir, "/tmp/d");
             EXPECT_EQ(o.ContentDir, "c");
             EXPECT_EQ(o.GeneratedDir, "g");
             EXPECT_EQ(o.Sandbox, "s.json");
             EXPECT_EQ(o.Seed, 42u);
             EXPECT_EQ(o.Fps, 30);
             EXPECT_EQ(o.Trace, "t.jsonl");
             EXPECT_EQ(o.RecordMix, "m.wav");
         }},
        // A script or a time limit runs flat out unless told otherwise.
        {{"--script", "a.script"},
         [](const GlimmoApp::Options& o) { EXPECT_EQ(o.Pace, Speed::Max); }},
        {{"--seconds=2.5"},
         [](const GlimmoApp::Options& o) {
             // The time limit alone switches the pace from the default Realtime to Max. The value
             // was joined with an equals sign here, and the next row gives it as a separate
             // argument; both forms must work.
             EXPECT_EQ(o.Pace, Speed::Max);
             EXPECT_EQ(o.Seconds, 2.5);
         }},
        {{"--seconds", "3", "--speed", "realtime"},
         [](const GlimmoApp::Options& o) { EXPECT_EQ(o.Pace, Speed::Realtime); }},
        {{"--speed", "max"}, [](const GlimmoApp::Options& o) { EXPECT_EQ(o.Pace, Speed::Max); }},
        // The last of a repeated option holds.
        {{"--fps", "24", "--fps=120"}, [](const GlimmoApp::Options& o) { EXPECT_EQ(o.Fps, 120); }},
        {{"--device", "my/profile.json"},
         [](const GlimmoApp::Options& o) { EXPECT_EQ(o.Device, "my/profile.json"); }},
        // Every screenshot counts, in the order given; the file may hold colons of its own.
        {{"--screenshot", "12:start.png", "--screenshot=0.5:shots/a:b.PNG", "--screenshot",
          "0:zero.png"},
         [](const GlimmoApp::Options& o) {
             // An ASSERT, because the indexing below would read past the end of a shorter list.
             // Inside the lambda it leaves just the lambda, not the test.
             ASSERT_EQ(o.Screenshots.size(), 3u);
             EXPECT_EQ(o.Screenshots[0].Time, 12);
             EXPECT_EQ(o.Screenshots[0].File, "start.png");
             EXPECT_EQ(o.Screenshots[1].Time, 0.5);
             // The split is at the first colon: "0.5:shots/a:b.PNG" gives the time 0.5 and the
             // file "shots/a:b.PNG". The ending is matched without regard to case, and the name is
             // kept as typed.
             EXPECT_EQ(o.Screenshots[1].File, "shots/a:b.PNG");
             // Zero is a valid time for a screenshot, while --seconds refuses it.
             EXPECT_EQ(o.Screenshots[2].Time, 0);
             // Screenshots alone do not make a run scripted.
             EXPECT_EQ(o.Pace, Speed::Realtime);
         }},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.Arguments) {
            shown += argument + " ";
        }
        // Names the row in a failure message, since the checks inside the lambdas share their line
        // numbers with no argument list.
        SCOPED_TRACE(shown);
        CommandLine line = OptionParser::Parse(c.Arguments, SomeHome());
        // Values are worth checking only after a successful parse. A failure here ends the whole
        // test, so the rows after it are not run.
        ASSERT_EQ(line.What, CommandLine::Action::Run) << line.Error;
        c.Check(line.Values);
    }
}

// Messages are compared in full, so rewording one in the parser means changing its row here.
TEST(OptionParserTest, BadCommandLines) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Error;
    };
    // Several rows sit on an edge. 0 and 1001 are the nearest whole numbers outside the --fps
    // range, and 99999999999999999999 is too large for 64 bits. "--bogus=1" is reported without
    // its value, "-x" counts as a stray argument rather than an unknown option, and the "-1" after
    // --seconds is read as its value. An empty value, as in "--script=", gets a different message
    // from a missing one.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"play"}, "unexpected argument 'play'"},
        {{"-x"}, "unexpected argument '-x'"},
        {{"--fps"}, "--fps needs a value"},
        {{"--fps", "0"}, "--fps wants frames per second from 1 to 1000, not '0'"},
        {{"--fps", "1001"}, "--fps wants frames per second from 1 to 1000, not '1001'"},
        {{"--fps", "29.97"}, "--fps wants frames per second from 1 to 1000, not '29.97'"},
        {{"--speed", "fast"}, "--speed wants max or realtime, not 'fast'"},
        {{"--seconds", "0"}, "--seconds wants a positive number of seconds, not '0'"},
        {{"--seconds", "inf"}, "--seconds wants a positive number of seconds, not 'inf'"},
        {{"--seconds", "-1"}, "--seconds wants a positive number of seconds, not '-1'"},
        {{"--seed", "-3"}, "--seed wants a whole number from 0 up, not '-3'"},
        {{"--seed", "99999999999999999999"},
         "--seed wants a whole number from 0 up, not '99999999999999999999'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--script="}, "--script wants a file name"},
        {{"--data-dir", ""}, "--data-dir wants a folder"},
        {{"--device="}, "--device wants a profile name or file"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "start.png"}, "--screenshot wants TIME:FILE.png, not 'start.png'"},
        {{"--screenshot", "soon:a.png"},
         "--screenshot wants a time of 0 seconds or more before the colon, not 'soon:a.png'"},
        {{"--screenshot", "-1:a.png"},
         "--screenshot wants a time of 0 seconds or more before the colon, not '-1:a.png'"},
        {{"--screenshot", ":a.png"},
         "--screenshot wants a time of 0 seconds or more before the colon, not ':a.png'"},
        {{"--screenshot", "3:a.jpg"},
         "--screenshot wants a file name ending in .png after the colon, not '3:a.jpg'"},
        {{"--screenshot", "3:.png"},
         "--screenshot wants a file name ending in .png after the colon, not '3:.png'"},
    };
    for (const Case& c : cases) {
        // The expected message identifies the row better than its arguments, one of which is an
        // empty string.
        SCOPED_TRACE(c.Error);
        CommandLine line = OptionParser::Parse(c.Arguments, SomeHome());
        EXPECT_EQ(line.What, CommandLine::Action::Fail);
        EXPECT_EQ(line.Error, c.Error);
    }
}

TEST(OptionParserTest, HelpWinsWhereverItStands) {
    // The last row puts --help after a complete, valid option, so help must win over a line that
    // would otherwise run.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--fps", "30", "--help"}}) {
        EXPECT_EQ(OptionParser::Parse(arguments, SomeHome()).What, CommandLine::Action::Help);
    }
}

TEST(OptionParserTest, TheDataFolderFollowsTheXdgConvention) {
    struct Case {
        std::string XdgDataHome;
        std::string Home;
        std::filesystem::path Expected;
    };
    // An absolute XDG folder wins over Home, and Home is the fallback. With neither there is
    // nothing to build on, and the path stays empty instead of becoming a relative one.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/p", "/data/xdg/glimmo-encore"},
        // A relative XDG_DATA_HOME is to be ignored.
        {"relative/xdg", "/home/p", "/home/p/.local/share/glimmo-encore"},
        {"", "/home/p", "/home/p/.local/share/glimmo-encore"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        Environment environment;
        environment.XdgDataHome = c.XdgDataHome;
        environment.Home = c.Home;
        EXPECT_EQ(OptionParser::Parse({}, environment).Values.DataDir, c.Expected);
    }
}

}  // namespace
}  // namespace AppTests
