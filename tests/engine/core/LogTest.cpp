/*
 * Drives a Logger through its sinks and its observer and checks what reaches each. A line goes to
 * every attached sink first and then to the observer, and either may log again from inside its own
 * call. Such nested logging must neither deadlock across threads nor recurse without end, which
 * the last test checks with exact line counts.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(LogTest, LevelsReachEverySinkAndCaptureAnswersQueries) {
    Logger log;
    auto first = std::make_shared<CaptureLogSink>();
    auto second = std::make_shared<CaptureLogSink>();
    log.AddSink(first);
    log.AddSink(second);

    log.Info("loaded 3 tracks");
    log.Warning("sample rate mismatch");
    log.Error("cannot open mix.json");
    log.Write(LogLevel::Warning, "second warning");

    for (const auto& sink : {first, second}) {
        const auto lines = sink->Lines();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].Level, LogLevel::Info);
        EXPECT_EQ(lines[0].Text, "loaded 3 tracks");
        EXPECT_EQ(lines[2].Level, LogLevel::Error);
        EXPECT_EQ(sink->Count(LogLevel::Warning), 2u);
        EXPECT_TRUE(sink->Contains("mix.json"));
        EXPECT_TRUE(sink->Contains(LogLevel::Error, "mix.json"));
        // The level narrows the search: the text is present, but only on an error line.
        EXPECT_FALSE(sink->Contains(LogLevel::Info, "mix.json"));
        EXPECT_FALSE(sink->Contains("absent"));
    }

    // Removal takes the same shared pointer that was added; the removed sink keeps its earlier
    // lines but gets no new ones.
    log.RemoveSink(second);
    log.Info("after removal");
    EXPECT_TRUE(first->Contains("after removal"));
    EXPECT_FALSE(second->Contains("after removal"));
    first->Clear();
    EXPECT_TRUE(first->Lines().empty());
}

TEST(LogTest, LevelNamesAndStderrPrefixes) {
    EXPECT_EQ(LogLevelName(LogLevel::Info), "info");
    EXPECT_EQ(LogLevelName(LogLevel::Warning), "warning");
    EXPECT_EQ(LogLevelName(LogLevel::Error), "error");

    StderrLogSink sink;
    ::testing::internal::CaptureStderr();
    sink.Write(LogLevel::Info, "a");
    sink.Write(LogLevel::Warning, "b");
    sink.Write(LogLevel::Error, "c");
    // The sink adds both the bracketed level name and the line end, so callers pass bare text.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[info] a\n[warning] b\n[error] c\n");
}

TEST(LogTest, ObserverSeesEachLineAfterTheSinks) {
    Logger log;
    auto sink = std::make_shared<CaptureLogSink>();
    log.AddSink(sink);
    std::vector<std::pair<LogLevel, std::string>> observed;
    log.SetObserver([&](LogLevel level, std::string_view text) {
        // The line must already be in the sinks when the observer hears of it.
        EXPECT_TRUE(sink->Contains(level, text));
        observed.emplace_back(level, std::string(text));
    });
    log.Info("one");
    log.Error("two");
    EXPECT_EQ(observed, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Info, "one"},
                                                                       {LogLevel::Error, "two"}}));
    // An empty function detaches the observer, so the third line leaves the count at two.
    log.SetObserver({});
    log.Info("three");
    EXPECT_EQ(observed.size(), 2u);
}

// Logs about every line it is given, as a forwarding or diagnosing sink might.
class ChattySink final : public LogSink {
public:
    explicit ChattySink(Logger& log) : _log(log) {}
    void Write(LogLevel, std::string_view text) override {
        // Without this test each echo would be echoed in turn, until the logger's nesting limit
        // stopped it.
        if (text.rfind("echo", 0) != 0) {
            _log.Info("echo " + std::string(text));
        }
    }

private:
    // A plain reference, because the logger already holds the sink; owning the logger from here
    // would form a cycle.
    Logger& _log;
};

TEST(LogTest, SinksAndObserversThatLogDoNotDeadlock) {
    Logger log;
    auto capture = std::make_shared<CaptureLogSink>();
    log.AddSink(std::make_shared<ChattySink>(log));
    log.AddSink(capture);
    // Atomic because the observer is called on whichever of the four threads is logging.
    std::atomic<int> observed = 0;
    log.SetObserver([&](LogLevel, std::string_view text) {
        ++observed;
        // Only pings draw a warning; answering every line would make the observer answer its own
        // warnings.
        if (text == "ping") {
            log.Warning("observer saw ping");
        }
    });

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                log.Info("ping");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // 800 pings, each echoed; each ping also draws an observer warning, which is echoed too.
    EXPECT_EQ(capture->Count(LogLevel::Info), 2400u);
    // One warning for each of the 4 * 200 pings; the info lines are the 800 pings, 800 echoes of
    // them and 800 echoes of the warnings.
    EXPECT_EQ(capture->Count(LogLevel::Warning), 800u);
    // The observer hears nested lines too: 2400 infos and 800 warnings make 3200.
    EXPECT_EQ(observed.load(), 3200);
    EXPECT_TRUE(capture->Contains(LogLevel::Warning, "observer saw ping"));
    EXPECT_TRUE(capture->Contains("echo observer saw ping"));

    // A sink that logs about its own lines without end is cut off rather than overflowing.
    class Echo final : public LogSink {
    public:
        explicit Echo(Logger& l) : _log(l) {}
        void Write(LogLevel, std::string_view) override { _log.Info("again"); }

    private:
        Logger& _log;
    };
    Logger looping;
    auto loopCapture = std::make_shared<CaptureLogSink>();
    looping.AddSink(loopCapture);
    looping.AddSink(std::make_shared<Echo>(looping));
    looping.Info("start");
    // Each nesting level puts one line in the capture, with "start" as the first, so the number of
    // lines equals the limit itself.
    EXPECT_EQ(loopCapture->Lines().size(), size_t{Logger::MaxNesting});
}

}  // namespace
}  // namespace Engine
