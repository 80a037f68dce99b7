/*
 * Plays short timed scripts in a headless runtime and checks both what the commands did and how
 * they were traced. Each test hands script text to Play and steps frames with RunUntil. It then
 * reads Probe's notes from the scene, the trace records, or the runtime's own state. ScriptRecord
 * finds a command's record by its line number in the script. Expected frames follow from 60 frames
 * a second, and expected points from the layout of the Init scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/backend/headless/HeadlessPresenter.h"
#include "engine/device/Device.h"
#include "engine/runtime/Runtime.h"
#include "sdks/Sdks.h"
#include "sdks/consent/ConsentSdk.h"
#include "sdks/popups/PopupService.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/app/support/Probe.h"
#include "tests/app/support/RunnerFixture.h"

namespace AppTests {
namespace {

using ScriptRunnerTest = RunnerFixture;

TEST_F(ScriptRunnerTest, ClickPressesTheButtonAtTheFrameThatReachesItsTime) {
    Play(
        "# a comment line\n"
        "at 0.5 click Canvas/Button  # and a trailing one\n");
    RunUntil(1);

    auto clicks = Probe::NotesOf("click");
    ASSERT_EQ(clicks.size(), 1u);
    // Frame 30 is the first whose time (30/60 s) reaches 0.5 s.
    EXPECT_EQ(clicks[0].Frame, 30);
    Engine::TraceRecord record = ScriptRecord(2);
    EXPECT_EQ(record.Fields["line"], "at 0.5 click Canvas/Button");
    EXPECT_FALSE(record.Fields.contains("error"));
    EXPECT_EQ(record.Stamp.Frame, 30);
    EXPECT_DOUBLE_EQ(record.Stamp.RealTime, 0.5);
}

TEST_F(ScriptRunnerTest, TapsByPathLandOnTheUiRectangleAndTheWorldCollider) {
    Play(
        "at 0.1 tap Canvas/Button\n"
        "at 0.2 tap Box\n"
        "at 0.3 tap 1176 756\n");
    RunUntil(1);

    EXPECT_EQ(Probe::NotesOf("click").size(), 1u);
    auto downs = Probe::NotesOf("down");
    ASSERT_EQ(downs.size(), 3u);  // the button's tap is seen by the box's pointer watcher too
    // The button's centre lies (300, -200) from the middle of a 1920 x 1080 screen: 960 + 300 =
    // 1260 and 540 - 200 = 340.
    EXPECT_FLOAT_EQ(downs[0].X, 1260);
    EXPECT_FLOAT_EQ(downs[0].Y, 340);
    // The box's collider centre, (2, 2) in the world, through the main camera.
    for (int i : {1, 2}) {
        // An orthographic size of 5 shows 10 world units over 1080 pixels, 108 pixels each: 960 +
        // 2 * 108 = 1176 and 540 + 2 * 108 = 756. The third tap names these pixels itself, so both
        // kinds of tap must agree. The tolerance allows for rounding in the projection.
        EXPECT_NEAR(downs[i].X, 1176, 0.01);
        EXPECT_NEAR(downs[i].Y, 756, 0.01);
    }
}

TEST_F(ScriptRunnerTest, DragMovesFrameByFrameWhileLaterCommandsRun) {
    Play(
        "at 0.1 drag Canvas/Pad to 1500 200 over 0.5\n"
        "at 0.3 click Canvas/Button\n");
    RunUntil(1);

    auto begins = Probe::NotesOf("begin");
    auto drags = Probe::NotesOf("drag");
    auto ends = Probe::NotesOf("end");
    auto clicks = Probe::NotesOf("click");
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_EQ(clicks.size(), 1u);
    // Down at frame 6, a move each frame for 0.5 s, up the frame after.
    EXPECT_GE(drags.size(), 25u);
    EXPECT_EQ(ends[0].Frame, 6 + 30 + 1);
    EXPECT_FLOAT_EQ(ends[0].X, 1500);
    EXPECT_FLOAT_EQ(ends[0].Y, 200);
    // From the pad's centre at x = 660 to 1500 in 30 frames is about 28 pixels a frame, so X must
    // rise at each step. Consecutive frame numbers show that no frame was skipped or moved twice.
    for (size_t i = 1; i < drags.size(); ++i) {
        EXPECT_GT(drags[i].X, drags[i - 1].X);
        EXPECT_EQ(drags[i].Frame, drags[i - 1].Frame + 1);
    }
    // The click is due at 0.3 s, frame 18, well before the release at frame 37. A drag that held
    // up the script would push it past the end.
    EXPECT_GT(clicks[0].Frame, begins[0].Frame);
    EXPECT_LT(clicks[0].Frame, ends[0].Frame);
}

TEST_F(ScriptRunnerTest, CommandsThatCannotActAreTracedAndTheRunGoesOn) {
    struct Case {
        std::string Command;
        std::string Error;
    };
    const std::vector<Case> cases = {
        {"click Canvas/Nope", "no object at Canvas/Nope"},
        {"click Canvas", "Canvas has no button"},
        {"tap Stage/Slot9", "no object at Stage/Slot9"},
        {"drag Canvas/Pad to Nowhere over 1", "no object at Nowhere"},
        {"dialog 0", "no dialog or consent form is open"},
        {"ad close", "no full-screen ad is showing"},
        {"ad reward", "no full-screen ad is showing"},
        {"sandbox facebook interstitial fill 0", "unknown network 'facebook'"},
        {"sandbox admob popup fill 0", "unknown ad kind 'popup'"},
    };
    // The failing commands share 0.1 s and a good click follows at 0.2 s; it would be missing if
    // one failure ended the script. Case i stands on script line i + 1.
    std::string script;
    for (const Case& c : cases) {
        script += "at 0.1 " + c.Command + "\n";
    }
    script += "at 0.2 click Canvas/Button\n";
    Play(script);
    RunUntil(0.5);

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Command);
        Engine::TraceRecord record = ScriptRecord(static_cast<int>(i) + 1);
        // The default makes a record without an error compare as an empty string, so the check
        // fails with a message instead of throwing.
        EXPECT_THAT(record.Fields.value("error", std::string()),
                    ::testing::HasSubstr(cases[i].Error));
    }
    size_t warnings = 0;
    for (const Engine::TraceRecord& log : Records("log")) {
        // Searching backwards from position 0 matches only at the start of the text. The result
        // adds 1 or 0, so other warnings in the log are not counted.
        warnings += log.Fields["level"] == "warning" &&
                    log.Fields["text"].get<std::string>().rfind("Script line", 0) == 0;
    }
    EXPECT_EQ(warnings, cases.size());
    EXPECT_EQ(Probe::NotesOf("click").size(), 1u);
}

TEST_F(ScriptRunnerTest, DialogPressesTheOpenDialogsButton) {
    // Buttons count from 0, so 2 is out of range for two buttons and leaves the dialog open. Then
    // 1 presses "Later" and closes it, and the last command finds nothing to answer.
    Sdks::Popups(Runtime()).ShowDialog("Enjoying it?", "Rate us", "Rate", "Later");
    Play(
        "at 0.1 dialog 2\n"
        "at 0.2 dialog 1\n"
        "at 0.3 dialog 0\n");
    RunUntil(0.5);

    EXPECT_THAT(ScriptRecord(1).Fields.value("error", std::string()),
                ::testing::HasSubstr("\"Enjoying it?\" has 2 buttons"));
    EXPECT_FALSE(ScriptRecord(2).Fields.contains("error"));
    EXPECT_THAT(ScriptRecord(3).Fields.value("error", std::string()),
                ::testing::HasSubstr("no dialog"));
    auto dialogs = Records("dialog");
    // One record tells of the opening and one of the answer; the two failed commands add none.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].Fields["answer"], "Later");
}

TEST_F(ScriptRunnerTest, TheConsentFormIsTracedAsADialogAndAnsweredLikeOne) {
    Sdks::SandboxProfile::For(Runtime()).Set("consent", "geography", "EEA");
    Sdks::ConsentSdk& consent = Sdks::Consent(Runtime());
    // The SDK answers on its own thread.
    std::atomic<bool> updated = false;
    std::atomic<bool> answered = false;
    consent.Update({}, [&](const std::optional<Sdks::FormError>&) { updated = true; });
    // The form is asked for only once the update has answered, and frames are stepped in the
    // meantime.
    while (!updated) {
        Runner().Driver().Step();
    }
    consent.LoadAndShowConsentFormIfRequired(
        [&](const std::optional<Sdks::FormError>&) { answered = true; });
    Play("at 3 dialog 1\n");
    RunUntil(4);

    EXPECT_FALSE(ScriptRecord(1).Fields.contains("error"));
    // The answer's callback may come later than the last frame of RunUntil, so stepping goes on
    // until it has run, up to 10 s of session time.
    while (!answered && Runtime().GetTime().UnscaledTimeSinceStart() < 10) {
        Runner().Driver().Step();
    }
    EXPECT_TRUE(answered);
    auto dialogs = Records("dialog");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].Fields["title"], "Your privacy");
    EXPECT_EQ(dialogs[0].Fields["buttons"].size(), 2u);
    EXPECT_FALSE(dialogs[0].Fields.contains("answer"));
    EXPECT_EQ(dialogs[1].Fields["answer"], "Do not consent");
    // Obtained means that a choice was made, not that consent was given: the answer here is a
    // refusal.
    EXPECT_EQ(consent.Status(), Sdks::ConsentStatus::Obtained);
}

TEST_F(ScriptRunnerTest, SandboxChangesAPolicyValueThatTheProfileThenReports) {
    Play(
        "at 0 sandbox admob interstitial fill 0\n"
        "at 0 sandbox max rewarded noFillMessage No ads today\n"
        "at 0 sandbox levelplay banner reward false\n");
    RunUntil(0.1);

    auto& profile = Sdks::SandboxProfile::For(Runtime());
    // Values keep their kind: 0 is read as a number, false as a boolean, and a text runs to the
    // end of its line with its spaces.
    EXPECT_EQ(profile.Section("admob")["interstitial"]["fill"], 0);
    EXPECT_EQ(profile.Section("max")["rewarded"]["noFillMessage"], "No ads today");
    EXPECT_EQ(profile.Section("levelplay")["banner"]["reward"], false);
    // What the profile held before stays.
    EXPECT_EQ(profile.Section("admob")["interstitial"]["latency"], 1.5);
}

TEST_F(ScriptRunnerTest, FocusAndConnectivityReachTheRuntime) {
    Play(
        "at 0.1 focus lost\n"
        "at 0.2 focus gained\n"
        "at 0.3 offline\n");
    RunUntil(0.35);
    // Checked before the second script brings the connection back, since the final state alone
    // would not show that offline had worked.
    EXPECT_FALSE(Runtime().GetDevice().IsInternetReachable());
    Play("at 0.4 online\n");
    RunUntil(0.5);

    auto focus = Records("focus");
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].Fields["value"], false);
    EXPECT_EQ(focus[1].Fields["value"], true);
    EXPECT_EQ(Runtime().GetDevice().Reachability(), Engine::NetworkReachability::LocalArea);
}

}  // namespace
}  // namespace AppTests
