/*
 * Feeds made-up trace records to a session summary and compares the text it prints. Record and Ad
 * build the input, Write takes it in one record at a time, and the Set calls add what the records
 * do not tell: the end, the mix and the trace file.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/session/SessionSummary.h"

namespace AppTests {
namespace {

// Real and game time are both the frame number over 60, so frame 90 is stamped 1.5 s. Dividing by
// 60.0 keeps the fraction that whole numbers would lose.
Engine::TraceRecord Record(int64_t frame, std::string kind, nlohmann::ordered_json fields) {
    return {{frame / 60.0, frame / 60.0, frame}, std::move(kind), std::move(fields)};
}

nlohmann::ordered_json Ad(const char* network, const char* format, const char* what) {
    return {{"network", network}, {"format", format}, {"what", what}};
}

TEST(SessionSummaryTest, TellsScenesEventsAdsMixAndTraceOfARecordedSession) {
    GlimmoApp::SessionSummary summary;
    // What counts as shown depends on the format. Full-screen ads count when they open or are
    // displayed, so Show at frame 20 and the max interstitial's load at frame 27 add nothing.
    // Banners and mrecs count when they load. That gives admob two interstitials, from frames 21
    // and 28. A scene counts at "loaded", not at "load".
    const std::vector<Engine::TraceRecord> records = {
        Record(0, "scene", {{"name", "Init"}, {"phase", "load"}}),
        Record(0, "scene", {{"name", "Init"}, {"phase", "loaded"}}),
        Record(10, "event", {{"name", "MainMenu"}}),
        Record(20, "ad", Ad("admob", "interstitial", "Show")),
        Record(21, "ad", Ad("admob", "interstitial", "OnAdFullScreenContentOpened")),
        Record(22, "ad", Ad("admob", "banner", "OnBannerAdLoaded")),
        Record(23, "ad", Ad("admob", "appOpen", "OnAdFullScreenContentOpened")),
        Record(24, "ad", Ad("levelplay", "rewarded", "OnRewardedVideoAdOpened")),
        Record(25, "ad", Ad("max", "interstitial", "OnAdDisplayedEvent")),
        Record(26, "ad", Ad("max", "mrec", "OnAdLoadedEvent")),
        Record(27, "ad", Ad("max", "interstitial", "OnAdLoadedEvent")),
        Record(28, "ad", Ad("admob", "interstitial", "OnAdFullScreenContentOpened")),
        Record(30, "scene", {{"name", "MainStartScreen"}, {"phase", "load"}}),
        Record(32, "scene", {{"name", "MainStartScreen"}, {"phase", "loaded"}}),
        Record(40, "event", {{"name", "MainMenu"}}),
        Record(41, "event", {{"name", "ADMOB_Inter_Shown"}}),
        Record(50, "log", {{"level", "info"}, {"text", "x"}}),
    };
    for (const Engine::TraceRecord& record : records) {
        summary.Write(record);
    }
    // The end given here wins over the last record: the text says 120 frames although the records
    // stop at frame 50.
    summary.SetEnd({2.0, 1.5, 120});
    summary.SetMix("out/mix.wav", 2.0);
    summary.SetTraceFile("out/trace.jsonl");

    // Events are sorted by name, not by time, so ADMOB_Inter_Shown comes before MainMenu, which
    // was sent first. Networks and formats are in name order too.
    EXPECT_EQ(summary.Text(),
              "Session: 2.0 s (120 frames, 1.5 s of game time)\n"
              "Scenes: Init > MainStartScreen\n"
              "Events: 3 sent\n"
              "  ADMOB_Inter_Shown x1\n"
              "  MainMenu x2\n"
              "Ads shown:\n"
              "  admob: appOpen 1, banner 1, interstitial 2\n"
              "  levelplay: rewarded 1\n"
              "  max: interstitial 1, mrec 1\n"
              "Mix: out/mix.wav (2.0 s)\n"
              "Trace: out/trace.jsonl\n");
}

TEST(SessionSummaryTest, AQuietSessionSaysNone) {
    GlimmoApp::SessionSummary summary;
    // Without SetEnd the length comes from the last record, 90 / 60 = 1.5 s, even though a log
    // record adds nothing else. Without SetMix there is no mix line at all, while a missing trace
    // is told as none.
    summary.Write(Record(90, "log", {{"level", "info"}, {"text", "x"}}));
    EXPECT_EQ(summary.Text(),
              "Session: 1.5 s (90 frames, 1.5 s of game time)\n"
              "Scenes: none\n"
              "Events: none\n"
              "Ads shown: none\n"
              "Trace: none\n");
}

// A session of days keeps the first and the last scenes, and tells how many it left out.
TEST(SessionSummaryTest, ALongSessionTellsItsFirstAndLastScenesAndCountsTheRest) {
    GlimmoApp::SessionSummary summary;
    constexpr size_t Kept = GlimmoApp::SessionSummary::ScenesKept;
    // Enough to fill both kept ends and leave exactly 1000 scenes over, from S(Kept) to S(Kept +
    // 999).
    const size_t visited = 2 * Kept + 1000;
    for (size_t i = 0; i < visited; ++i) {
        summary.Write(Record(0, "scene", {{"name", "S" + std::to_string(i)}, {"phase", "loaded"}}));
    }
    const std::vector<std::string> scenes = summary.Scenes();
    ASSERT_EQ(scenes.size(), 2 * Kept);
    EXPECT_EQ(scenes.front(), "S0");
    EXPECT_EQ(scenes[Kept - 1], "S" + std::to_string(Kept - 1));
    // The first of the kept last scenes follows directly on the first ones in the list; only the
    // text marks the gap between them.
    EXPECT_EQ(scenes[Kept], "S" + std::to_string(visited - Kept));
    EXPECT_EQ(scenes.back(), "S" + std::to_string(visited - 1));
    const std::string gap = "S" + std::to_string(Kept - 1) + " > (1000 more) > S" +
                            std::to_string(visited - Kept) + " > ";
    EXPECT_NE(summary.Text().find(gap), std::string::npos) << summary.Text();
}

}  // namespace
}  // namespace AppTests
