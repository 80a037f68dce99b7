/*
 * Checks the scheduler that delays sandbox answers and the profile that holds the sandbox's
 * settings. Answers are queued with a latency for the main thread or the worker and run in the
 * frame that reaches their due time. The scheduler tests repeat for each worker mode and expect
 * the same order in all of them. The profile tests feed in JSON files and check that defaults
 * stand in for missing or unusable values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sdks/sandbox/SandboxProfile.h"
#include "sdks/sandbox/SandboxScheduler.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/engine/support/WorkerTasksNames.h"

namespace AdsTests {
namespace {

using Sdks::SandboxScheduler;
using ::testing::ElementsAre;

class SandboxSchedulerTest : public EngineTests::EngineFixture {
protected:
    SandboxScheduler& Scheduler() { return SandboxScheduler::For(Runtime()); }
    // Filled from the main thread and the worker without a lock, which relies on answers running
    // one at a time and being finished when the step returns.
    std::vector<std::string> Happened;
};

// Each answer plays out the same with worker answers on the sandbox's thread and inline on the
// main thread (a build without threads).
class SandboxSchedulerWorkerTest : public SandboxSchedulerTest,
                                   public ::testing::WithParamInterface<Engine::WorkerTasks> {
protected:
    // The mode belongs to the options the runtime is built from, so it is chosen here and not in a
    // test's body.
    void Configure(Engine::HeadlessOptions& options) override { options.Workers = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(WorkerTasks, SandboxSchedulerWorkerTest, EngineTests::EveryWorkerTasks,
                         EngineTests::WorkerTasksName);

TEST_P(SandboxSchedulerWorkerTest, RunsAnswersInOrderOfDueTimeOnceTheirLatencyHasPassed) {
    // Queued first though due last, so that only sorting by due time gives the expected order. The
    // two answers due at 0.1 tie and keep the order they were scheduled in.
    Scheduler().OnMain(0.5, [this] { Happened.push_back("late"); });
    Scheduler().OnMain(0.1, [this] { Happened.push_back("early"); });
    Scheduler().OnWorker(0.1, [this] { Happened.push_back("early on worker"); });

    Driver().Advance(0.05);
    EXPECT_TRUE(Happened.empty());
    // Time now stands at 0.15, past the first two answers but short of the one at 0.5.
    Driver().Advance(0.1);
    EXPECT_THAT(Happened, ElementsAre("early", "early on worker"));
    Driver().Advance(0.5);
    EXPECT_THAT(Happened, ElementsAre("early", "early on worker", "late"));
    EXPECT_EQ(Scheduler().Pending(), 0u);
}

TEST_P(SandboxSchedulerWorkerTest, WorkerAnswersRunWhereAskedAndTheirHandOffLandsThatFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id answeredOn;
    // No frame has this number, so a hand-off that never ran fails the check below.
    int64_t handledInFrame = -1;
    Scheduler().OnWorker(0, [&] {
        answeredOn = std::this_thread::get_id();
        // Posting only queues the call: even in inline mode it runs after the answer has returned
        // and the next answer is done.
        Runtime().MainThread().Post([&] {
            Happened.push_back("handed off");
            handledInFrame = Runtime().GetTime().FrameCount();
        });
        Happened.push_back("answered");
    });
    Scheduler().OnMain(0, [this] { Happened.push_back("next answer"); });

    Driver().Step();

    // A default-constructed id belongs to no thread, so this shows that the answer ran at all.
    EXPECT_NE(answeredOn, std::thread::id());
    EXPECT_EQ(answeredOn == mainThread, GetParam() == Engine::WorkerTasks::Inline);
    EXPECT_EQ(handledInFrame, Runtime().GetTime().FrameCount());
    EXPECT_THAT(Happened, ElementsAre("answered", "next answer", "handed off"));
}

TEST_P(SandboxSchedulerWorkerTest, WorkScheduledByAnAnswerWaitsForALaterFrame) {
    Scheduler().OnMain(0, [this] {
        Happened.push_back("first");
        // Although its latency is 0, it must wait for the next frame; otherwise an answer that
        // keeps scheduling another could hold a frame open forever.
        Scheduler().OnMain(0, [this] { Happened.push_back("second"); });
    });
    Driver().Step();
    EXPECT_THAT(Happened, ElementsAre("first"));
    Driver().Step();
    EXPECT_THAT(Happened, ElementsAre("first", "second"));
}

TEST_P(SandboxSchedulerWorkerTest, CancelledAndFailingAnswersDoNotStopTheOthers) {
    auto cancelled = Scheduler().OnMain(0, [this] { Happened.push_back("cancelled"); });
    // The exception must end up in the log without ending the run or holding back the answer
    // queued after it.
    Scheduler().OnWorker(0, [] { throw std::runtime_error("network exploded"); });
    Scheduler().OnMain(0, [this] { Happened.push_back("kept"); });
    EXPECT_TRUE(Scheduler().Cancel(cancelled));
    // Nothing is left to cancel the second time, which the result reports.
    EXPECT_FALSE(Scheduler().Cancel(cancelled));

    Driver().Step();

    EXPECT_THAT(Happened, ElementsAre("kept"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "network exploded"));
}

TEST_F(SandboxSchedulerTest, ProfileSectionsFallBackToDefaults) {
    Content.Write("sandbox/default.json",
                  R"({"seed": 9, "consent": {"geography": "EEA", "updateLatency": "slow"}})");
    Restart();
    Sdks::SandboxProfile& profile = Sdks::SandboxProfile::For(Runtime());
    EXPECT_EQ(profile.Seed(), 9u);
    EXPECT_EQ(Sdks::ProfileValue<std::string>(profile.Section("consent"), "geography", "x"), "EEA");
    // The file holds text where a number is asked for, so the caller's fallback is returned.
    EXPECT_EQ(Sdks::ProfileValue<double>(profile.Section("consent"), "updateLatency", 0.3), 0.3);
    EXPECT_TRUE(profile.Section("admob").empty());

    profile.Set("admob", "fillRate", 0.5);
    // Looked up again instead of using the reference above, to show that the change is seen by
    // anyone who asks the runtime for its profile.
    EXPECT_EQ(Sdks::ProfileValue<double>(Sdks::SandboxProfile::For(Runtime()).Section("admob"),
                                         "fillRate", 1.0),
              0.5);
}

TEST_F(SandboxSchedulerTest, ABadProfileIsLoggedAndGivesTheDefaults) {
    Content.Write("sandbox/broken.json", "{not json");
    Sdks::SandboxProfile& profile =
        Sdks::SandboxProfile::Attach(Runtime(), Content.Path / "sandbox/broken.json");
    // Attaching still yields a usable profile, whose sections are empty, so callers get their own
    // fallbacks.
    EXPECT_TRUE(profile.Section("consent").empty());
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "broken.json"));
}

}  // namespace
}  // namespace AdsTests
