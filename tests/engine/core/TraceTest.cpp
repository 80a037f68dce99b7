/*
 * Sends records through a Trace to a memory sink and to a JSON-lines file, then reads both back.
 * Each record takes a stamp from the installed source, followed by its kind and its fields in the
 * order given. File contents are read only after a flush or after the sink is destroyed. The last
 * test records from several threads and requires stamp order and storage order to agree.
 */
#include "engine/core/Trace.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/support/TempFolder.h"

namespace Engine {
namespace {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {}

    // Parsing throws on a malformed or blank line, so a damaged file fails the test instead of
    // yielding fewer lines.
    static std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
        std::ifstream stream(file);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    // Must stay declared before _folder, whose initialiser reads its path; members are initialised
    // in declaration order.
    EngineTests::TempFolder _temp;
    std::filesystem::path _folder = _temp.Path;
};

TEST_F(TraceTest, RecordsCarryStampsKindAndFieldsInOrder) {
    Trace trace;
    EXPECT_FALSE(trace.HasSinks());
    trace.Record("ignored");  // nobody listens: must be harmless

    auto memory = std::make_shared<MemoryTraceSink>();
    trace.AddSink(memory);
    EXPECT_TRUE(trace.HasSinks());

    trace.Record("boot");  // default stamp is all zero
    int64_t frame = 10;
    // The source counts its own calls, so asking it more than once for a record would show up as a
    // gap in the frame numbers.
    trace.SetStampSource([&] { return TraceStamp{1.5, 0.25, frame++}; });
    // The fields must not be sorted, so zeta comes before alpha. A field called kind would collide
    // with the record's own and is written as _kind.
    trace.Record("beat", {{"zeta", 1}, {"alpha", "two"}, {"kind", "clash"}});

    const auto records = memory->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].ToJson().dump(), R"({"t":0.0,"gt":0.0,"f":0,"kind":"boot"})");
    EXPECT_EQ(records[1].ToJson().dump(),
              R"({"t":1.5,"gt":0.25,"f":10,"kind":"beat","zeta":1,"alpha":"two","_kind":"clash"})");

    trace.Record("beat");
    EXPECT_EQ(memory->OfKind("beat").size(), 2u);
    EXPECT_EQ(memory->OfKind("beat")[1].Stamp.Frame, 11);
    EXPECT_TRUE(memory->OfKind("none").empty());
    memory->Clear();
    EXPECT_TRUE(memory->Records().empty());
}

TEST_F(TraceTest, JsonLinesFileHoldsOneParsableObjectPerLine) {
    const auto file = _folder / "deep" / "trace.jsonl";
    {
        // Old content must be replaced, not appended to.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the old line is on disk
        // before the sink opens the file.
        std::ofstream(file) << "stale\n";
    }
    Trace trace;
    int64_t frame = 0;
    trace.SetStampSource([&] { return TraceStamp{frame * 0.5, frame * 0.25, frame}; });
    auto sink = std::make_shared<JsonLinesTraceSink>(file);
    ASSERT_TRUE(sink->IsOpen()) << sink->Error();
    trace.AddSink(sink);
    for (; frame < 3; ++frame) {
        trace.Record("frame", {{"n", frame}, {"text", "caf\xC3\xA9"}});
    }
    // C3 opens a two-byte sequence that never follows, and the JSON library's default is to throw
    // when it writes such text.
    trace.Record("bad text", {{"text", "\xC3"}});  // must not throw or drop the line
    // The sink is still open while the file is read through another stream, so buffered lines have
    // to be pushed out first.
    trace.Flush();

    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2]["t"], 1.0);
    // Frame 2 has time 2 * 0.5 = 1.0. Comparing values would also accept the integer 1, so the
    // type is checked separately.
    EXPECT_TRUE(lines[2]["t"].is_number_float());
    EXPECT_TRUE(lines[2]["f"].is_number_integer());
    EXPECT_EQ(lines[2]["f"], 2);
    EXPECT_EQ(lines[2]["gt"], 0.5);
    EXPECT_EQ(lines[2]["kind"], "frame");
    EXPECT_EQ(lines[2]["text"], "caf\xC3\xA9");
    EXPECT_EQ(lines[3]["kind"], "bad text");
}

TEST_F(TraceTest, SinkFlushesWhenDestroyed) {
    const auto file = _folder / "trace.jsonl";
    {
        // The inner scope ends the sink's life with no call to Flush, leaving the writing to its
        // destructor.
        JsonLinesTraceSink sink(file);
        TraceRecord record;
        record.Kind = "last words";
        sink.Write(record);
    }
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "last words");
}

TEST_F(TraceTest, UnopenableFileIsReportedAndWritesNothing) {
    // A regular file where a folder should be: fails even for root.
    std::filesystem::create_directories(_folder);
    std::ofstream(_folder / "blocker") << "x";
    const auto file = _folder / "blocker" / "trace.jsonl";
    JsonLinesTraceSink sink(file);
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_NE(sink.Error().find(file.string()), std::string::npos) << sink.Error();
    // Writing and flushing must be harmless when the file never opened.
    sink.Write(TraceRecord{});
    sink.Flush();
}

TEST_F(TraceTest, ConcurrentRecordsAllArriveInStampOrder) {
    constexpr int Threads = 8;
    constexpr int RecordsEach = 2000;
    Trace trace;
    int64_t counter = 0;  // only touched by the stamp source, which the trace serialises
    trace.SetStampSource([&] { return TraceStamp{0, 0, counter++}; });
    auto memory = std::make_shared<MemoryTraceSink>();
    auto file = std::make_shared<JsonLinesTraceSink>(_folder / "threads.jsonl");
    trace.AddSink(memory);
    trace.AddSink(file);

    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < RecordsEach; ++i) {
                trace.Record("work", {{"thread", t}, {"i", i}});
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    trace.Flush();

    const auto records = memory->Records();
    ASSERT_EQ(records.size(), size_t{Threads} * RecordsEach);
    std::set<std::pair<int, int>> seen;
    for (size_t n = 0; n < records.size(); ++n) {
        // Taking a stamp and storing the record must be one step: otherwise a thread could take
        // stamp 5 and be overtaken by the one holding 6.
        EXPECT_EQ(records[n].Stamp.Frame, static_cast<int64_t>(n));
        seen.emplace(records[n].Fields["thread"].get<int>(), records[n].Fields["i"].get<int>());
    }
    // Together with the total of 8 * 2000 = 16000, distinct pairs prove that no record was lost or
    // stored twice.
    EXPECT_EQ(seen.size(), records.size());
    EXPECT_EQ(ReadLines(_folder / "threads.jsonl").size(), records.size());
}

}  // namespace
}  // namespace Engine
