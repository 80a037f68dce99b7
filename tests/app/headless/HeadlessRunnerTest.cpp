#include <gtest/gtest.h>

#include <chrono>

#include "app/session/StopRule.h"
#include "engine/runtime/Runtime.h"
#include "tests/app/support/Probe.h"
#include "tests/app/support/RunnerFixture.h"

namespace AppTests {
namespace {

class HeadlessRunnerTest : public RunnerFixture {
protected:
    // Runs as a session does, until the stop rule says so.
    void RunSession(const GlimmoApp::Options& options) {
        GlimmoApp::StopRule rule(options, Script().LastCommandTime());
        Runner().Run([&] {
            return !rule.ShouldStop(Runtime().GetTime().UnscaledTimeSinceStart(),
                                    Script().QuitRequested(), false);
        });
    }
    GlimmoApp::Options FullSpeed() {
        GlimmoApp::Options options;
        options.Pace = GlimmoApp::Speed::Max;
        return options;
    }
};

TEST_F(HeadlessRunnerTest, QuitEndsTheRunAtOnceAndNothingAfterItRuns) {
    Play(
        "at 1 quit\n"
        "at 1 click Canvas/Button\n"
        "at 2 click Canvas/Button\n");
    RunSession(FullSpeed());

    EXPECT_EQ(Runtime().GetTime().FrameCount(), 60);
    EXPECT_TRUE(Probe::NotesOf("click").empty());
}

TEST_F(HeadlessRunnerTest, SecondsEndTheRunWhateverTheScriptStillHolds) {
    Play(
        "at 0.25 click Canvas/Button\n"
        "at 3 click Canvas/Button\n");
    GlimmoApp::Options options = FullSpeed();
    options.Seconds = 0.5;
    RunSession(options);

    EXPECT_EQ(Runtime().GetTime().FrameCount(), 30);
    EXPECT_EQ(Probe::NotesOf("click").size(), 1u);
}

TEST_F(HeadlessRunnerTest, AtFullSpeedAScriptWithoutQuitEndsFiveSecondsAfterItsLastCommand) {
    Play("at 0.5 click Canvas/Button\n");
    RunSession(FullSpeed());

    EXPECT_EQ(Runtime().GetTime().FrameCount(), 330);
}

TEST_F(HeadlessRunnerTest, RealtimeKeepsPaceWithTheClock) {
    GlimmoApp::HeadlessRunner paced(
        [&] {
            Engine::HeadlessOptions headless;
            headless.ContentDir = Content.Path();
            headless.DataDir = Data.Path;
            return headless;
        }(),
        GlimmoApp::Speed::Realtime);
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    paced.Run([&] { return ++frames < 12; });
    // Twelve frames of 1/60 s take at least 0.2 s of the wall clock (never less).
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(195));
}

}  // namespace
}  // namespace AppTests
