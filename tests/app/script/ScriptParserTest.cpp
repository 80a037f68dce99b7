/*
 * Feeds script text to ScriptParser::Parse and checks the commands or the error that come back. A
 * script is one timed command a line, "at SECONDS COMMAND", and the parser returns either the full
 * list of commands or an error with its line and message. ParseOne serves the tests of single
 * valid lines, while those about comments, errors and order call Parse themselves to look at whole
 * scripts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script/ScriptParser.h"

namespace AppTests {
namespace {

using GlimmoApp::CommandKind;
using GlimmoApp::ScriptCommand;
using GlimmoApp::ScriptParser;

ScriptCommand ParseOne(const std::string& line) {
    GlimmoApp::ParsedScript parsed = ScriptParser::Parse(line);
    EXPECT_FALSE(parsed.Error) << line << ": " << (parsed.Error ? parsed.Error->Message : "");
    EXPECT_EQ(parsed.Parsed.Commands.size(), 1u) << line;
    // The size expectation does not stop the helper, and front() on an empty vector is undefined,
    // so a failed parse yields a default command instead.
    return parsed.Parsed.Commands.empty() ? ScriptCommand{} : parsed.Parsed.Commands.front();
}

TEST(ScriptParserTest, EveryCommandsForms) {
    struct Case {
        std::string Line;
        CommandKind Kind;
    };
    // A tap or drag has the same kind whether its points are coordinates or object paths; the next
    // test tells the two apart.
    const std::vector<Case> cases = {
        {"at 12.5 tap 960 540", CommandKind::Tap},
        {"at 1 tap Canvas/PlayButton", CommandKind::Tap},
        {"at 13 drag 300 900 to 700 400 over 0.5", CommandKind::Drag},
        {"at 13 drag Canvas/Tray/Icon0 to Stage/Slot0 over 0.6", CommandKind::Drag},
        {"at 14 click Canvas/PlayButton", CommandKind::Click},
        {"at 15 focus lost", CommandKind::FocusLost},
        {"at 15.5 focus gained", CommandKind::FocusGained},
        {"at 16 pause", CommandKind::Pause},
        {"at 16.5 resume", CommandKind::Resume},
        {"at 17 offline", CommandKind::Offline},
        {"at 18 online", CommandKind::Online},
        {"at 19 ad close", CommandKind::AdClose},
        {"at 19 ad reward", CommandKind::AdReward},
        {"at 20 dialog 1", CommandKind::Dialog},
        {"at 21 sandbox admob interstitial fill 0", CommandKind::Sandbox},
        {"at 22 testpanel", CommandKind::TestPanel},
        {"at 30 quit", CommandKind::Quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(ParseOne(c.Line).Kind, c.Kind);
    }
}

TEST(ScriptParserTest, ArgumentsOfTheCommands) {
    ScriptCommand tap = ParseOne("at 12.5 tap 960 540");
    EXPECT_DOUBLE_EQ(tap.Time, 12.5);
    // Stops the test before the coordinates are dereferenced, since Screen is unset when the point
    // is a path.
    ASSERT_TRUE(tap.Points.at(0).Screen);
    EXPECT_FLOAT_EQ(tap.Points[0].Screen->X, 960);
    EXPECT_FLOAT_EQ(tap.Points[0].Screen->Y, 540);

    // A path may hold spaces, as object names do.
    ScriptCommand byPath = ParseOne("at 1 tap Main Camera");
    EXPECT_FALSE(byPath.Points.at(0).Screen);
    EXPECT_EQ(byPath.Points[0].Path, "Main Camera");

    // Each end of a drag is read on its own, so one may be a path and the other a pair of numbers.
    ScriptCommand drag = ParseOne("at 2 drag Canvas/Tray/Icon3 to 700 400 over 0.6");
    ASSERT_EQ(drag.Points.size(), 2u);
    EXPECT_EQ(drag.Points[0].Path, "Canvas/Tray/Icon3");
    EXPECT_FLOAT_EQ(drag.Points[1].Screen->X, 700);
    EXPECT_DOUBLE_EQ(drag.Seconds, 0.6);

    EXPECT_EQ(ParseOne("at 3 click Canvas/Panels/Panel0/MuteCurrent").Path,
              "Canvas/Panels/Panel0/MuteCurrent");
    EXPECT_EQ(ParseOne("at 4 dialog 2").Button, 2);

    ScriptCommand number = ParseOne("at 5 sandbox admob interstitial fill 0.25");
    EXPECT_EQ(number.Network, "admob");
    EXPECT_EQ(number.AdKind, "interstitial");
    EXPECT_EQ(number.Key, "fill");
    // The value takes the type it looks like: 0.25 is compared as a number and false as a boolean.
    // Anything else stays text and runs to the end of the line, spaces included.
    EXPECT_EQ(number.Value, 0.25);
    EXPECT_EQ(ParseOne("at 5 sandbox max rewarded reward false").Value, false);
    EXPECT_EQ(ParseOne("at 5 sandbox max rewarded noFillMessage No ad today").Value, "No ad today");
}

TEST(ScriptParserTest, CommentsBlankLinesAndTheTextKeptForTheTrace) {
    GlimmoApp::ParsedScript parsed = ScriptParser::Parse(
        "# the tour\n"
        "\n"
        "   \t\n"
        "at 1 click Canvas/PlayButton   # start\r\n"
        "  at 2   quit\n");
    ASSERT_FALSE(parsed.Error);
    ASSERT_EQ(parsed.Parsed.Commands.size(), 2u);
    EXPECT_EQ(parsed.Parsed.Commands[0].Line, 4);
    // The comment, the spaces before it and the carriage return are all gone from the kept text.
    // Spaces between words stay as written, as the second command shows.
    EXPECT_EQ(parsed.Parsed.Commands[0].Text, "at 1 click Canvas/PlayButton");
    EXPECT_EQ(parsed.Parsed.Commands[1].Line, 5);
    EXPECT_EQ(parsed.Parsed.Commands[1].Text, "at 2   quit");
}

TEST(ScriptParserTest, BadLinesNameTheirLine) {
    struct Case {
        std::string Text;
        int Line;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {"tap 1 2", 1, "expected 'at SECONDS COMMAND'"},
        {"# ok\nat 5", 2, "expected 'at SECONDS COMMAND'"},
        {"at soon quit", 1, "the time must be a number of seconds from 0 up, not 'soon'"},
        {"at -1 quit", 1, "the time must be a number of seconds from 0 up, not '-1'"},
        {"at nan quit", 1, "the time must be a number of seconds from 0 up, not 'nan'"},
        {"at 1 jump", 1, "unknown command 'jump'"},
        {"at 1 quit now", 1, "'quit' takes no arguments"},
        {"at 1 tap 960", 1, "expected 'tap X Y' or 'tap PATH' (a point is two numbers, X Y)"},
        {"at 1 tap 960 abc", 1, "expected 'tap X Y' or 'tap PATH' (a point is two numbers, X Y)"},
        {"at 1 tap", 1, "expected 'tap X Y' or 'tap PATH'"},
        {"at 1 tap 1e39 5", 1, "the point 1e39 5 is beyond any screen"},
        {"at 1 drag 1 2 to 3 -4e40 over 1", 1, "the point 3 -4e40 is beyond any screen"},
        {"at 1 drag A to B", 1, "expected 'drag FROM to TO over SECONDS'"},
        {"at 1 drag A B over 1", 1, "expected 'drag FROM to TO over SECONDS'"},
        {"at 1 drag to B over 1", 1, "expected 'drag FROM to TO over SECONDS'"},
        {"at 1 drag A to over 1", 1, "expected 'drag FROM to TO over SECONDS'"},
        {"at 1 drag A to B over soon", 1,
         "the drag's duration must be a number of seconds from 0 up, not 'soon'"},
        {"at 1 click", 1, "expected 'click PATH'"},
        {"at 1 focus", 1, "expected 'focus lost' or 'focus gained'"},
        {"at 1 focus maybe", 1, "expected 'focus lost' or 'focus gained'"},
        {"at 1 ad skip", 1, "expected 'ad close' or 'ad reward'"},
        {"at 1 dialog", 1, "expected 'dialog N', N the button's number from 0"},
        {"at 1 dialog -1", 1, "expected 'dialog N', N the button's number from 0"},
        {"at 1 sandbox admob interstitial fill", 1, "expected 'sandbox NETWORK KIND KEY VALUE'"},
        {"at 2 quit\n\nat 1.5 tap 1 1", 3,
         "time 1.5 comes before 2 of line 1; times must not go back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        GlimmoApp::ParsedScript parsed = ScriptParser::Parse(c.Text);
        ASSERT_TRUE(parsed.Error);
        EXPECT_EQ(parsed.Error->Line, c.Line);
        EXPECT_EQ(parsed.Error->Message, c.Message);
        // An error leaves no commands at all. In the last case "at 2 quit" is valid, yet it is not
        // returned, so half a script cannot be run by mistake.
        EXPECT_TRUE(parsed.Parsed.Commands.empty());
    }
}

// Only going back in time is refused. Commands with the same time keep the order of the file, so
// the close at 19 stays ahead of the reward at 19.
TEST(ScriptParserTest, EqualTimesKeepTheirOrder) {
    GlimmoApp::ParsedScript parsed = ScriptParser::Parse("at 19 ad close\nat 19 ad reward\n");
    ASSERT_FALSE(parsed.Error);
    ASSERT_EQ(parsed.Parsed.Commands.size(), 2u);
    EXPECT_EQ(parsed.Parsed.Commands[1].Kind, CommandKind::AdReward);
}

}  // namespace
}  // namespace AppTests
