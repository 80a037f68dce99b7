/*
 * Sends records through an Engine::Trace into a trace file, then reads the lines back as JSON and
 * compares kinds, key order and values. A stamp source derives both times from a frame counter, so
 * what a line should hold can be worked out from its own frame number. A second test covers a path
 * that cannot be opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/trace/TraceFile.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

// ordered_json keeps the keys as written, which the checks of key order rely on. A malformed line
// makes parse throw, which fails the test.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(nlohmann::ordered_json::parse(line));
    }
    return lines;
}

TEST(TraceFileTest, WritesTheSessionKindsAsStampedLinesAndLeavesThePlumbingOut) {
    EngineTests::TempFolder folder;
    // Nothing here creates "deep", so opening the trace has to.
    const std::filesystem::path file = folder.Path / "deep" / "session.jsonl";
    {
        GlimmoApp::TraceFile trace(file);
        ASSERT_TRUE(trace.IsOpen());
        Engine::Trace records;
        int64_t frame = 0;
        records.SetStampSource([&] {
            return Engine::TraceStamp{frame / 60.0, frame / 120.0, frame};
        });
        // The deleter does nothing because the trace is a local object; `records` is declared
        // after it and so is destroyed first.
        records.AddSink(std::shared_ptr<Engine::TraceSink>(&trace, [](Engine::TraceSink*) {}));
        for (const char* kind : {"event", "http", "log", "consent", "scene", "sdk", "ad",
                                 "keepawake", "url", "reachability", "dialog", "crashlog",
                                 "notification", "prefs", "timescale", "focus", "script"}) {
            // Kinds that are left out advance the frame too, so the numbers in the file have gaps:
            // "event" is 1, "log" is 3.
            ++frame;
            records.Record(kind, {{"probe", kind}});
        }
        records.Flush();
    }

    std::vector<nlohmann::ordered_json> lines = ReadLines(file);
    std::vector<std::string> kinds;
    for (const nlohmann::ordered_json& line : lines) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : line.items()) {
            keys.push_back(key);
        }
        ASSERT_EQ(keys.size(), 5u);
        EXPECT_EQ(keys[0], "t");
        EXPECT_EQ(keys[1], "gt");
        EXPECT_EQ(keys[2], "f");
        EXPECT_EQ(keys[3], "kind");
        EXPECT_EQ(line["probe"], line["kind"]);
        // To the microsecond.
        const double frame = line["f"].get<double>();
        // Frame 1, for example, gives t 0.016667 and gt 0.008333.
        EXPECT_DOUBLE_EQ(line["t"].get<double>(), std::round(frame / 60.0 * 1e6) / 1e6);
        EXPECT_DOUBLE_EQ(line["gt"].get<double>(), std::round(frame / 120.0 * 1e6) / 1e6);
        kinds.push_back(line["kind"]);
    }
    // The order is that of recording, with http, consent, sdk, keepawake, reachability and
    // crashlog gone.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"event", "log", "scene", "ad", "url", "dialog",
                                        "notification", "prefs", "timescale", "focus", "script"}));
}

// A plain file stands where the path needs a folder, so the trace can't be opened below it.
TEST(TraceFileTest, AFileThatCannotBeOpenedSaysWhich) {
    EngineTests::TempFolder folder;
    folder.Write("taken", "a file, not a folder");
    GlimmoApp::TraceFile trace(folder.Path / "taken" / "trace.jsonl");
    EXPECT_FALSE(trace.IsOpen());
    EXPECT_NE(trace.Error().find("taken/trace.jsonl"), std::string::npos) << trace.Error();
}

}  // namespace
}  // namespace AppTests
