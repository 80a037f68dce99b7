/*
 * Runs the sandbox analytics SDK on the engine fixture and checks what it leaves behind: JSON
 * lines in analytics.jsonl, plain lines in crash.log, a launch count in analytics_state.json,
 * trace records and log messages. The tests act through the SDK and then read the files straight
 * from the data folder, so the format on disk is checked apart from the lists in memory. Restart()
 * begins a new launch over the same data folder, which is how launch counting and the repair of
 * damaged files are exercised. A profile or a damaged file must therefore be written before the
 * Restart() that is to read it.
 */
#include "sdks/analytics/SandboxAnalyticsSdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdks/Sdks.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using Engine::LogLevel;
using Sdks::DependencyStatus;
using ::testing::ElementsAre;

class SandboxAnalyticsSdkTest : public EngineTests::EngineFixture {
protected:
    // Asks for the analytics service first, then looks up the attached object as its sandbox type.
    // The tests call this again after each Restart() instead of keeping the reference, because the
    // object belongs to one runtime.
    Sdks::SandboxAnalyticsSdk& Sandbox() {
        Sdks::Analytics(Runtime());
        return *Sdks::AttachedAs<Sdks::SandboxAnalyticsSdk, Sdks::AnalyticsSdk>(Runtime());
    }
    // Parses line by line, so a line that is not complete JSON throws and fails the test. A file
    // that cannot be opened gives an empty list.
    std::vector<nlohmann::json> FileLines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
};

TEST_F(SandboxAnalyticsSdkTest, EventsAreAppendedAsJsonLinesWithTheirTimeAndLaunch) {
    Driver().Advance(0.5);
    Sandbox().LogEvent("Session_1");
    Restart();
    Driver().Advance(0.25);
    Sandbox().LogEvent("GamePlay Mode1");

    auto lines = FileLines(Data.Path / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "Session_1");
    EXPECT_EQ(lines[0]["launch"], 1);
    EXPECT_NEAR(lines[0]["time"].get<double>(), 0.5, 0.02);
    // Names are kept as sent; filtering is the caller's rule.
    EXPECT_EQ(lines[1]["name"], "GamePlay Mode1");
    EXPECT_EQ(lines[1]["launch"], 2);
    // The time counts from the start of the launch: 0.25, not 0.5 + 0.25 = 0.75.
    EXPECT_NEAR(lines[1]["time"].get<double>(), 0.25, 0.02);
    std::ifstream raw(Data.Path / "analytics.jsonl");
    std::string first;
    std::getline(raw, first);
    // Matches the raw text, since parsing would hide the key order and the missing spaces that are
    // part of the format.
    EXPECT_THAT(first,
                ::testing::MatchesRegex(R"(\{"name":"Session_1","time":[0-9.e-]+,"launch":1\})"));

    // The list in memory starts empty with each launch, so it holds one event while the file holds
    // two.
    ASSERT_EQ(Sandbox().Events().size(), 1u);
    EXPECT_EQ(Sandbox().Events()[0].Launch, 2);
    auto traced = Driver().TraceRecords().OfKind("event");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].Fields["name"], "GamePlay Mode1");
}

TEST_F(SandboxAnalyticsSdkTest, CrashLinesAreAppendedToTheCrashLogAndTraced) {
    Sandbox().CrashLog("first: line");
    Sandbox().CrashLog("second line");

    std::ifstream in(Data.Path / "crash.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // The colon and the spaces come back unchanged, as this file holds bare text and not JSON.
    EXPECT_THAT(lines, ElementsAre("first: line", "second line"));
    EXPECT_THAT(Sandbox().CrashLines(), ElementsAre("first: line", "second line"));
    auto traced = Driver().TraceRecords().OfKind("crashlog");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0].Fields["line"], "first: line");
}

TEST_F(SandboxAnalyticsSdkTest, TheDependencyCheckAnswersTheProfileStatusFromTheWorker) {
    struct Case {
        const char* Profile;
        DependencyStatus Expected;
        bool Warned;
    };
    // A profile without a status means Available and is no reason to warn. A status name that is
    // not known becomes UnavailableOther, with one warning.
    const Case cases[] = {
        {R"({})", DependencyStatus::Available, false},
        {R"({"analytics": {"dependencyStatus": "UnavailableUpdating", "checkLatency": 1}})",
         DependencyStatus::UnavailableUpdating, false},
        {R"({"analytics": {"dependencyStatus": "Broken"}})", DependencyStatus::UnavailableOther,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Profile);
        Content.Write("sandbox/default.json", c.Profile);
        Restart();
        // Falls back to 0.2 s when the profile names no latency. The waits below then look at 0.15
        // s, too early, and at 0.25 s, late enough; with a checkLatency of 1 they look at 0.95 s
        // and 1.05 s.
        const double latency =
            nlohmann::json::parse(c.Profile).value("/analytics/checkLatency"_json_pointer, 0.2);
        std::optional<DependencyStatus> answer;
        std::thread::id answeredOn;
        // The callback writes to locals of this iteration by reference, so its answer has to
        // arrive before the iteration ends.
        Sandbox().CheckAndFixDependencies([&](DependencyStatus status) {
            answer = status;
            answeredOn = std::this_thread::get_id();
        });
        Driver().Advance(latency - 0.05);
        EXPECT_FALSE(answer);
        Driver().Advance(0.1);
        EXPECT_EQ(answer, c.Expected);
        EXPECT_NE(answeredOn, std::this_thread::get_id());
        EXPECT_EQ(Driver().Log().Count(LogLevel::Warning), c.Warned ? 1u : 0u);

        auto traced = Driver().TraceRecords().OfKind("sdk");
        ASSERT_FALSE(traced.empty());
        EXPECT_EQ(traced.back().Fields["service"], "analytics");
        EXPECT_EQ(traced.back().Fields["call"], "CheckAndFixDependencies");
        EXPECT_EQ(traced.back().Fields["answer"], Sdks::DependencyStatusName(c.Expected));
    }
}

TEST_F(SandboxAnalyticsSdkTest, AFileThatCannotBeWrittenIsLoggedOnceAndEventsGoOn) {
    // A folder where the events file should be: it can never be opened for writing.
    std::filesystem::create_directories(Data.Path / "analytics.jsonl");
    // Two events, so that the second failed write would add a second error if failures were logged
    // each time.
    Sandbox().LogEvent("one");
    Sandbox().LogEvent("two");

    EXPECT_EQ(Driver().Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Driver().Log().Contains(LogLevel::Error, "analytics.jsonl"));
    // Memory and trace do not depend on the file: both events are there although neither could be
    // written.
    ASSERT_EQ(Sandbox().Events().size(), 2u);
    EXPECT_EQ(Driver().TraceRecords().OfKind("event").size(), 2u);

    // The crash log is a file of its own and still works.
    Sandbox().CrashLog("line");
    EXPECT_TRUE(std::filesystem::is_regular_file(Data.Path / "crash.log"));
    EXPECT_EQ(Driver().Log().Count(LogLevel::Error), 1u);
}

TEST_F(SandboxAnalyticsSdkTest, ALastLineCutShortIsEndedOnStartWithAWarning) {
    struct Case {
        const char* File;
        std::string Before;
        bool Torn;
    };
    // A file counts as torn when it has text that does not end in a newline. An empty file is
    // whole and must cause neither a repair nor a warning.
    const std::vector<Case> cases = {
        {"analytics.jsonl",
         R"({"name":"a","time":1,"launch":1})"
         "\n"
         R"({"name":"b","ti)",
         true},
        {"analytics.jsonl",
         R"({"name":"a","time":1,"launch":1})"
         "\n",
         false},
        {"analytics.jsonl", "", false},
        {"crash.log", "first\nsecond, cut", true},
        {"crash.log", "first\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.File) + ": " + c.Before);
        // Both files go, because one left torn by an earlier case would add its own warning at the
        // restart and spoil the count.
        std::filesystem::remove(Data.Path / "analytics.jsonl");
        std::filesystem::remove(Data.Path / "crash.log");
        Data.Write(c.File, c.Before);
        Restart();
        Sandbox().LogEvent("next");
        Sandbox().CrashLog("next");

        // The cut text is kept and only ended, so that the next entry gets a line of its own:
        // "first\nsecond, cut" becomes "first\nsecond, cut\nnext\n".
        const std::string expected = c.Before + (c.Torn ? "\n" : "");
        const std::string after = Data.Read(c.File);
        ASSERT_EQ(after.substr(0, expected.size()), expected);
        EXPECT_THAT(after.substr(expected.size()),
                    ::testing::StartsWith(
                        c.File == std::string("crash.log") ? "next\n" : R"({"name":"next")"));
        EXPECT_EQ(Driver().Log().Count(LogLevel::Warning), c.Torn ? 1u : 0u);
        EXPECT_EQ(Driver().Log().Contains(LogLevel::Warning, (Data.Path / c.File).string()),
                  c.Torn);
    }
}

TEST_F(SandboxAnalyticsSdkTest, OnlyTheLatestEventsAndLinesAreKeptInMemory) {
    const size_t kept = Sdks::SandboxAnalyticsSdk::KeptInMemory;
    // Ten more than the limit, so entries 0 to 9 are dropped: the oldest one kept is number 10 and
    // the newest is kept + 9.
    for (size_t i = 0; i < kept + 10; ++i) {
        Sandbox().LogEvent("event " + std::to_string(i));
        Sandbox().CrashLog("line " + std::to_string(i));
    }
    const auto events = Sandbox().Events();
    ASSERT_EQ(events.size(), kept);
    EXPECT_EQ(events.front().Name, "event 10");
    EXPECT_EQ(events.back().Name, "event " + std::to_string(kept + 9));
    const auto lines = Sandbox().CrashLines();
    ASSERT_EQ(lines.size(), kept);
    EXPECT_EQ(lines.front(), "line 10");
    // The files keep everything.
    EXPECT_EQ(FileLines(Data.Path / "analytics.jsonl").size(), kept + 10);
}

TEST_F(SandboxAnalyticsSdkTest, ALaunchCountThatCannotBeReadStartsAgainFromOneWithAWarning) {
    // Numbers come first: the largest signed 64-bit value, which leaves no room to add one, then
    // one beyond the signed range, a negative one and a huge fraction type. After them come a
    // string, a missing key, an array and text that is not JSON.
    for (const char* stored :
         {"{\"launches\": 9223372036854775807}", "{\"launches\": 18446744073709551615}",
          "{\"launches\": -3}", "{\"launches\": 1e300}", "{\"launches\": \"7\"}", "{}", "[7]",
          "garbage"}) {
        SCOPED_TRACE(stored);
        // Written while the previous run is still alive, so the test relies on that run not saving
        // its own count as it ends.
        Data.Write("analytics_state.json", stored);
        Restart();
        EXPECT_EQ(Sandbox().Launch(), 1);
        EXPECT_EQ(Driver().Log().Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(Driver().Log().Contains(LogLevel::Warning,
                                            (Data.Path / "analytics_state.json").string()));
        // If the unreadable file were still in place, this launch would be number 1 again.
        Restart();
        EXPECT_EQ(Sandbox().Launch(), 2) << "counted on from the new file";
    }
}

}  // namespace
}  // namespace AdsTests
