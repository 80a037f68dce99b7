// Whole sessions of the built game over its real content, driven by scripts and checked on the
// trace they write.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/session/SessionSummary.h"
#include "tests/app/support/Glimmo.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

using Json = nlohmann::json;
using ::testing::Contains;
using ::testing::HasSubstr;

// Holds what one run of the game left behind: its exit code, its console text and its trace, one
// JSON object per line in the order written. RunScriptFile fills it, and the tests then put
// questions to it. The queries filter Trace anew on each call and keep its order, so a test can
// compare whole sequences. A field missing from a record reads as an empty string and so matches
// no name asked for, but a field of another JSON type makes value() throw.
struct Session {
    // Stays -1 until a run is stored, so an unfilled session cannot pass for a clean exit of 0.
    int ExitCode = -1;
    std::string Output;
    std::string Errors;
    std::vector<Json> Trace;

    // Returns copies, so callers may loop over the result directly but must not keep pointers into
    // it past that loop.
    std::vector<Json> OfKind(const std::string& kind) const {
        std::vector<Json> records;
        for (const Json& record : Trace) {
            if (record.value("kind", "") == kind) {
                records.push_back(record);
            }
        }
        return records;
    }
    // The scenes that became active, in order.
    std::vector<std::string> ScenesLoaded() const {
        std::vector<std::string> names;
        for (const Json& record : OfKind("scene")) {
            if (record.value("phase", "") == "loaded") {
                names.push_back(record.value("name", ""));
            }
        }
        return names;
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const Json& record : OfKind("event")) {
            names.push_back(record.value("name", ""));
        }
        return names;
    }
    // Walks Trace itself instead of calling OfKind, because the returned pointer must outlive the
    // call. It stays valid only while this session lives and its Trace is unchanged; it is null
    // when the scene never loaded, so check it before use.
    const Json* FirstLoaded(const std::string& scene) const {
        for (const Json& record : Trace) {
            if (record.value("kind", "") == "scene" && record.value("phase", "") == "loaded" &&
                record.value("name", "") == scene) {
                return &record;
            }
        }
        return nullptr;
    }
    // Each time a dialog of that title came up (a record without an answer).
    std::vector<Json> DialogsShown(const std::string& title) const {
        std::vector<Json> shown;
        for (const Json& record : OfKind("dialog")) {
            if (record.value("title", "") == title && !record.contains("answer")) {
                shown.push_back(record);
            }
        }
        return shown;
    }
    // The buttons pressed on dialogs of that title, in order.
    std::vector<Json> DialogAnswers(const std::string& title) const {
        std::vector<Json> answers;
        for (const Json& record : OfKind("dialog")) {
            if (record.value("title", "") == title && record.contains("answer")) {
                // Kept as JSON rather than converted to text, so an answer of another type shows
                // up as a mismatch instead of throwing here.
                answers.push_back(record["answer"]);
            }
        }
        return answers;
    }
    // The full-screen ads that came on screen: network and format of each.
    std::vector<std::string> AdsShown() const {
        std::vector<std::string> shown;
        for (const Json& record : OfKind("ad")) {
            // The app's own rule decides what counts as shown, so these tests and the app's
            // session summary cannot drift apart. Each entry reads like "admob interstitial".
            if (GlimmoApp::SessionSummary::IsShown(record.value("what", ""),
                                                   record.value("format", ""))) {
                shown.push_back(record.value("network", "") + " " + record.value("format", ""));
            }
        }
        return shown;
    }
    // Errors met while the script was running, each as its whole record so a failed comparison
    // prints the details. A script that cannot be parsed never gets this far: it ends the run with
    // exit code 2 and leaves no trace.
    std::vector<std::string> ScriptErrors() const {
        std::vector<std::string> errors;
        for (const Json& record : OfKind("script")) {
            if (record.contains("error")) {
                errors.push_back(record.dump());
            }
        }
        return errors;
    }
};

class GameSessionTest : public ::testing::Test {
protected:
    // Runs the game headless with the script over a data folder of this test (a first launch
    // unless an earlier run of the test used it) and reads back its trace.
    Session Run(const std::string& script, std::vector<std::string> options = {}) {
        const std::filesystem::path scriptFile = _folder.Path / "session.script";
        // Each run overwrites the same file; its name matters, since the bad-line test looks for
        // it in the error text.
        _folder.Write("session.script", script);
        return RunScriptFile(scriptFile, std::move(options));
    }

    Session RunScriptFile(const std::filesystem::path& scriptFile,
                          std::vector<std::string> options = {}) {
        const std::filesystem::path trace = _folder.Path / "trace.jsonl";
        // Runs within a test share this path. Without the removal, a run that wrote no trace would
        // be judged on the records of the one before it. The data folder is deliberately left
        // alone, which is what makes a second run a second launch.
        std::filesystem::remove(trace);
        std::vector<std::string> arguments = {
            "--headless",  "--data-dir",        (_folder.Path / "data").string(),
            "--script",    scriptFile.string(), "--trace",
            trace.string()};
        // Options go after the defaults, so a --data-dir given by a test follows the one set
        // above.
        arguments.insert(arguments.end(), options.begin(), options.end());
        GlimmoRun run = RunGlimmo(arguments);
        Session session;
        session.ExitCode = run.Exit;
        session.Output = std::move(run.Out);
        session.Errors = std::move(run.Err);
        std::ifstream lines(trace);
        for (std::string line; std::getline(lines, line);) {
            // Parsing without exceptions turns a broken line into a discarded value: the test
            // fails, yet the remaining lines are still read. A missing trace file simply gives an
            // empty Trace.
            Json record = Json::parse(line, nullptr, false);
            EXPECT_FALSE(record.is_discarded()) << "a trace line that is not JSON: " << line;
            if (!record.is_discarded()) {
                session.Trace.push_back(std::move(record));
            }
        }
        return session;
    }

    static std::filesystem::path ContentFile(const std::string& relative) {
        return std::filesystem::path(GLIMMO_SOURCE_CONTENT_DIR) / relative;
    }

    // GoogleTest builds a new fixture for every test, so data carries over between runs of one
    // test but never between tests.
    EngineTests::TempFolder _folder;
};

TEST_F(GameSessionTest, TheTourPlaysFromTheInitScreenIntoAChapterAndHome) {
    const std::filesystem::path mix = _folder.Path / "tour.wav";
    Session tour = RunScriptFile(ContentFile("scripts/tour.script"),
                                 {"--sandbox", ContentFile("sandbox/consent-eea.json").string(),
                                  "--record-mix", mix.string()});
    ASSERT_EQ(tour.ExitCode, 0) << tour.Errors;
    EXPECT_EQ(tour.ScriptErrors(), std::vector<std::string>{});

    // Compared as a whole, so an extra, missing or reordered scene fails; the second
    // MainStartScreen is the return home.
    EXPECT_EQ(tour.ScenesLoaded(),
              (std::vector<std::string>{"Init", "MainStartScreen", "ChapterSelection",
                                        "GameplayMode1", "MainStartScreen"}));
    EXPECT_EQ(tour.DialogsShown("Your privacy").size(), 1u) << "the region asks for consent";
    EXPECT_EQ(tour.DialogAnswers("Your privacy"), std::vector<Json>{"Consent"});

    std::vector<std::string> events = tour.Events();
    for (const char* expected :
         {"MainMenu", "GamePlay_Mode1", "CurrentSoundMuted_Mode1", "MutedOthers_Mode1",
          "UnmutedOthers_Mode1", "CharacterReset_Mode1", "HomeVisit_Mode1"}) {
        EXPECT_THAT(events, Contains(std::string(expected)));
    }
    std::vector<std::string> ads = tour.AdsShown();
    EXPECT_THAT(ads, Contains(HasSubstr("interstitial")));
    EXPECT_THAT(ads, Contains(HasSubstr("rewarded")));

    // The whole session's sound, 125 s of it.
    ASSERT_TRUE(std::filesystem::exists(mix));
    const auto bytes = std::filesystem::file_size(mix);
    // After the 44-byte header, a second takes 48000 frames of 4 bytes, or 192000 bytes. 125 s is
    // therefore 24000000 bytes, and the tolerance of 0.5 s allows 96000 either way.
    EXPECT_NEAR(static_cast<double>(bytes - 44) / (48000 * 4), 125.0, 0.5);
    EXPECT_THAT(tour.Output, HasSubstr("GameplayMode1")) << "the summary names the scenes";
}

TEST_F(GameSessionTest, TheStartScreenComesElevenSecondsIn) {
    Session session = Run("at 13 quit\n");
    ASSERT_EQ(session.ExitCode, 0) << session.Errors;
    const Json* start = session.FirstLoaded("MainStartScreen");
    ASSERT_NE(start, nullptr);
    // Eleven seconds of game time; the consent step held the game a moment before.
    EXPECT_NEAR(start->value("gt", 0.0), 11.0, 0.1);
    // "t" also counts the time the consent step held the game, so it may run ahead of "gt", but by
    // less than 1.5 s.
    EXPECT_GE(start->value("t", 0.0), 11.0);
    EXPECT_LT(start->value("t", 0.0), 12.5);
}

// Adds only the parameter interface, because GameSessionTest already derives from ::testing::Test
// and TestWithParam would bring in that base a second time.
class ChapterSessionTest : public GameSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChapterSessionTest, AChapterReportsItsMode) {
    const int chapter = GetParam();
    Session session =
        Run("at 13 click Canvas/PlayButton\n"
            "at 22 click Canvas/Chapter" +
            std::to_string(chapter) +
            "\n"
            "at 50 quit\n");
    ASSERT_EQ(session.ExitCode, 0) << session.Errors;
    EXPECT_EQ(session.ScriptErrors(), std::vector<std::string>{});
    // Chapter 3, for example, is clicked as Canvas/Chapter3 and must load GameplayMode3 and report
    // GamePlay_Mode3.
    const std::string mode = "Mode" + std::to_string(chapter);
    EXPECT_NE(session.FirstLoaded("Gameplay" + mode), nullptr);
    EXPECT_THAT(session.Events(), Contains("GamePlay_" + mode));
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, ChapterSessionTest, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(GameSessionTest, AnInterstitialComesFromTheFirstReadyNetworkOfTheOrder) {
    // The order is "AIM": AdMob, then LevelPlay, then MAX.
    struct Case {
        std::string Setup;
        std::string Network;
    };
    // Each case empties the networks ahead of the expected one: none for AdMob, AdMob for
    // LevelPlay, both for MAX. Show failures are switched off below, so only the fill decides.
    const std::vector<Case> cases = {
        {"at 0.1 sandbox admob interstitial fill 1\n", "admob"},
        {"at 0.1 sandbox admob interstitial fill 0\n", "levelplay"},
        {"at 0.1 sandbox admob interstitial fill 0\nat 0.1 sandbox levelplay interstitial fill 0\n",
         "max"},
    };
    // The expected network also names the data folder, so it must differ between cases for each to
    // begin as a first launch.
    for (const Case& c : cases) {
        Session session = Run(c.Setup +
                                  "at 0.1 sandbox admob interstitial showFailure 0\n"
                                  "at 0.1 sandbox levelplay interstitial showFailure 0\n"
                                  "at 0.1 sandbox max interstitial showFailure 0\n"
                                  "at 13 click Canvas/PlayButton\n"
                                  "at 22 click Canvas/Chapter1\n"
                                  "at 30 quit\n",
                              {"--data-dir", (_folder.Path / ("data-" + c.Network)).string()});
        ASSERT_EQ(session.ExitCode, 0) << session.Errors;
        std::vector<std::string> ads = session.AdsShown();
        EXPECT_THAT(ads, Contains(c.Network + " interstitial")) << c.Setup;
    }
}

TEST_F(GameSessionTest, TheSecondLaunchAsksForARating) {
    const std::string title = "Help Us Improve";
    Session first = Run("at 8 quit\n");
    ASSERT_EQ(first.ExitCode, 0) << first.Errors;
    EXPECT_TRUE(first.DialogsShown(title).empty()) << "the first launch never asks";
    // Same data folder as the first run, so the game finds what that launch saved.
    Session second = Run("at 8 quit\n");
    ASSERT_EQ(second.ExitCode, 0) << second.Errors;
    ASSERT_EQ(second.DialogsShown(title).size(), 1u);
    EXPECT_THAT(second.DialogsShown(title).front().value("buttons", Json()).dump(),
                HasSubstr("Rate Now"));
}

TEST_F(GameSessionTest, OfflineTheGameInsistsOnAConnection) {
    // The single press at 4 s must account for exactly one repeat: one message from going offline,
    // one from the press.
    Session session = Run("at 2 offline\nat 4 dialog 0\nat 6 quit\n");
    ASSERT_EQ(session.ExitCode, 0) << session.Errors;
    std::vector<Json> shown = session.DialogsShown("Not Connected To The Internet!");
    // Pressing "Try Again" while still offline brings the message straight back.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_THAT(shown.front().value("buttons", Json()).dump(), HasSubstr("Try Again"));
}

TEST_F(GameSessionTest, ABadScriptLineStopsTheRunWithItsLineNumber) {
    Session session = Run("# a comment\nat 1 tap 10 20\nat 2 wiggle\nat 3 quit\n");
    EXPECT_EQ(session.ExitCode, 2);
    EXPECT_THAT(session.Errors, HasSubstr("session.script:3"));
    EXPECT_TRUE(session.Trace.empty()) << "nothing runs";
}

}  // namespace
}  // namespace AppTests
