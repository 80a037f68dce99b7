#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/session/StopRule.h"
#include "engine/present/Presenter.h"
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

// As in the window, what covers the game takes a script's fingers: a tap or a drag under a
// full-screen ad, a form, a dialog or a message never reaches the game, and the same gestures
// once it has gone do; a banner or a notification leaves the rest of the screen to the game.
TEST_F(HeadlessRunnerTest, AScriptsGesturesUnderAModalOverlayNeverReachTheGame) {
    using Engine::OverlayKind;
    struct Case {
        OverlayKind Kind;
        bool GameSeesIt;
    };
    const std::vector<Case> cases = {
        {OverlayKind::FullScreenAd, false}, {OverlayKind::ConsentForm, false},
        {OverlayKind::Dialog, false},       {OverlayKind::Message, false},
        {OverlayKind::Banner, true},        {OverlayKind::Notification, true},
    };
    // Each case has two seconds: the overlay is up from .1 to 1, a tap and a drag come at .5
    // (under it) and again at 1.5 (after it).
    std::string script;
    for (size_t i = 0; i < cases.size(); ++i) {
        for (double at : {0.5, 1.5}) {
            const std::string t = std::to_string(2.0 * static_cast<double>(i) + at);
            script += "at " + t + " tap Canvas/Button\n";
            script += "at " + t + " drag Canvas/Pad to 1500 200 over 0.2\n";
        }
    }
    Play(script);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(Engine::OverlayKindName(cases[i].Kind));
        const double start = 2.0 * static_cast<double>(i);
        RunUntil(start + 0.1);
        Engine::Overlay overlay;
        overlay.Kind = cases[i].Kind;
        const Engine::OverlayId id = Runtime().GetPresenter().Show(overlay, [](int) {});
        Probe::Notes().clear();
        RunUntil(start + 1);
        const size_t expected = cases[i].GameSeesIt ? 1 : 0;
        EXPECT_EQ(Probe::NotesOf("click").size(), expected) << "under it";
        EXPECT_EQ(Probe::NotesOf("end").size(), expected) << "under it";

        Runtime().GetPresenter().Close(id);
        Probe::Notes().clear();
        RunUntil(start + 2);
        EXPECT_EQ(Probe::NotesOf("click").size(), 1u) << "after it";
        EXPECT_EQ(Probe::NotesOf("end").size(), 1u) << "after it";
    }
}

}  // namespace
}  // namespace AppTests
