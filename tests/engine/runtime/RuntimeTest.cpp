/*
 * Checks what the runtime does around a frame: how trace records are stamped, when focus changes
 * and posted work arrive, and what outlives a restart. A probe component acts during frame 3, and
 * the tests read the result from the journal or from the captured trace and log. Timing rests on
 * the driver's steps of 1/60 s. The last test builds a runtime of its own to see what is reported
 * during construction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using ::testing::ElementsAre;

// On its third Update: changes the time scale, writes a pref, logs, and asks for focus to go.
class FrameThree final : public Engine::Component {
    ENGINE_TYPE("Tests.FrameThree")
protected:
    void Update() override {
        Engine::Runtime& runtime = Engine::CurrentRuntime();
        // Update runs every frame, so this guard keeps the actions to a single frame and leaves
        // one entry of each kind to look for.
        if (runtime.GetTime().FrameCount() != 3) {
            return;
        }
        runtime.GetTime().SetTimeScale(0.5f);
        runtime.GetPrefs().SetInt("Score", 7);
        Engine::LogWarning("third frame");
        // Sent from inside Update on purpose: delivery is put off, so "update-3" is written before
        // the focus entry although it comes later in this method.
        runtime.SendApplicationFocus(false);
        EngineFixture::Journal().push_back("update-3");
    }
    void OnApplicationFocus(bool focus) override {
        EngineFixture::Journal().push_back(
            "focus " + std::to_string(focus) + " @" +
            std::to_string(Engine::CurrentRuntime().GetTime().FrameCount()));
    }
};

class RuntimeTest : public EngineFixture {};

// The three records made in frame 3 carry 3/60 s on both clocks, as the halved scale does not
// touch the frame that set it. Focus arrives in frame 4, which adds only half a step of game time:
// 3/60 + 0.5/60.
TEST_F(RuntimeTest, TraceRecordsCarryRealTimeGameTimeAndFrame) {
    World().CreateObject("Probe").AddComponent<FrameThree>();
    Driver().StepFrames(5);
    auto records = Driver().TraceRecords().Records();
    auto find = [&](const std::string& kind) -> Engine::TraceRecord {
        for (const auto& record : records) {
            if (record.Kind == kind) {
                return record;
            }
        }
        // ADD_FAILURE marks the test as failed but does not leave the lambda, so an empty record
        // is returned and the remaining checks still run.
        ADD_FAILURE() << "no " << kind << " record";
        return {};
    };
    for (const char* kind : {"timescale", "prefs", "log"}) {
        Engine::TraceRecord record = find(kind);
        EXPECT_EQ(record.Stamp.Frame, 3) << kind;
        EXPECT_DOUBLE_EQ(record.Stamp.RealTime, 3.0 / 60.0) << kind;
        EXPECT_DOUBLE_EQ(record.Stamp.GameTime, 3.0 / 60.0) << kind;
    }
    EXPECT_EQ(find("timescale").Fields["value"], 0.5);
    EXPECT_EQ(find("prefs").Fields["key"], "Score");
    EXPECT_EQ(find("log").Fields["text"], "third frame");
    // The scale applies from the next frame on.
    EXPECT_DOUBLE_EQ(find("focus").Stamp.GameTime, 3.0 / 60.0 + 0.5 / 60.0);
}

TEST_F(RuntimeTest, FocusSentInsideAFrameArrivesAtTheStartOfTheNext) {
    World().CreateObject("Probe").AddComponent<FrameThree>();
    Driver().StepFrames(4);
    EXPECT_THAT(TakeJournal(), ElementsAre("update-3", "focus 0 @4"));
}

TEST_F(RuntimeTest, WorkPostedFromOtherThreadsRunsAtTheStartOfTheNextFrame) {
    auto& recorder = World().CreateObject("Recorder").AddComponent<HookRecorder>();
    // Uses up the recorder's start-up entries, so that the later journal holds a plain frame only.
    Driver().Step();
    TakeJournal();
    std::thread worker([this] {
        Runtime().MainThread().Post([] { EngineFixture::Journal().push_back("posted"); });
    });
    // Joining first guarantees that the work is queued before the journal is read. The empty
    // journal then shows that Post itself runs nothing, on either thread.
    worker.join();
    EXPECT_TRUE(TakeJournal().empty());
    Driver().Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("posted", "recorder.Update", "recorder.LateUpdate"));
    (void)recorder;
}

TEST_F(RuntimeTest, PrefsSurviveARestart) {
    Runtime().GetPrefs().SetInt("EquipCount", 3);
    // Runtime() is asked for again after this, since a reference taken from it earlier would
    // belong to the runtime before the restart. A key that was never set reads as 0.
    Restart();
    EXPECT_EQ(Runtime().GetPrefs().GetInt("EquipCount"), 3);
    EXPECT_EQ(Runtime().GetPrefs().GetInt("Missing"), 0);
}

// The prefs file is read as the runtime is made, before anyone could add a sink to it.
TEST_F(RuntimeTest, WhatTheRuntimeSaysAsItStartsReachesTheSinksItIsGiven) {
    // Broken JSON, placed in the folder the new runtime is pointed at, gives it something to warn
    // about while it is being constructed.
    Data.Write("prefs.json", "{ torn");
    auto early = std::make_shared<Engine::CaptureLogSink>();
    auto records = std::make_shared<Engine::MemoryTraceSink>();
    Engine::RuntimeOptions options;
    options.ContentDir = Content.Path;
    options.DataDir = Data.Path;
    options.LogToStderr = false;
    options.LogSinks = {early};
    options.TraceSinks = {records};
    // Declared before the runtime that is given it, so it is destroyed after that runtime.
    Engine::HeadlessPresenter presenter;
    Engine::Runtime runtime(options, presenter);

    EXPECT_TRUE(early->Contains(Engine::LogLevel::Warning, (Data.Path / "prefs.json").string()));
    const auto logged = records->OfKind("log");
    // The trace must hold one "log" record for each captured line. The check above proved there is
    // at least one line, so this fatal check also makes index 0 valid below.
    ASSERT_EQ(logged.size(), early->Lines().size());
    EXPECT_EQ(logged[0].Fields["level"], "warning");
    EXPECT_EQ(logged[0].Fields["text"], early->Lines()[0].Text);
}

}  // namespace
}  // namespace EngineTests
