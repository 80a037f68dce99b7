#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/desktop/FrameStats.h"

namespace AppTests {
namespace {

using GlimmoApp::FrameStats;

// Frames at 60 fps with one stall: the stall is the longest, listed with its end time, and
// the mean counts the intervals, not the frames.
TEST(FrameStatsTest, CountsFramesAndListsTheLongOnes) {
    FrameStats stats;
    const int64_t base = 1'700'000'000'000'000'000;
    double t = 10.0;
    stats.Shown(t, base);
    for (int i = 1; i <= 59; ++i) {
        t += 1.0 / 60;
        stats.Shown(t, base + static_cast<int64_t>((t - 10.0) * 1e9));
    }
    t += 0.1;  // a 100 ms stall
    stats.Shown(t, base + 2'000'000'000);
    stats.Shown(t + 0.02, base + 2'020'000'000);  // 20 ms: not long

    EXPECT_EQ(stats.Frames(), 62u);
    EXPECT_EQ(stats.FirstRealtimeNs(), base);
    EXPECT_NEAR(stats.WallSeconds(), 59.0 / 60 + 0.12, 1e-9);
    EXPECT_NEAR(stats.MeanFps(), 61 / stats.WallSeconds(), 1e-9);
    EXPECT_NEAR(stats.LongestMs(), 100.0, 1e-6);
    EXPECT_EQ(stats.Longest().EndedRealtimeNs, base + 2'000'000'000);
    ASSERT_EQ(stats.LongFrames().size(), 1u);
    EXPECT_EQ(stats.LongFrameCount(), 1u);

    const auto json = nlohmann::json::parse(stats.ToJson(0.5));
    EXPECT_EQ(json["first_frame_realtime_ns"].get<int64_t>(), base);
    EXPECT_EQ(json["frames"].get<int>(), 62);
    EXPECT_DOUBLE_EQ(json["cpu_seconds"].get<double>(), 0.5);
    EXPECT_NEAR(json["cpu_percent"].get<double>(), 50 / stats.WallSeconds(), 1e-6);
    ASSERT_EQ(json["long_frames"].size(), 1u);
    EXPECT_EQ(json["long_frames"][0]["ended_realtime_ns"].get<int64_t>(), base + 2'000'000'000);
}

// No frame, or one: nothing to divide by, and the JSON still reads.
TEST(FrameStatsTest, FewFramesGiveNoRate) {
    FrameStats stats;
    EXPECT_EQ(stats.MeanFps(), 0.0);
    stats.Shown(3.0, 42);
    EXPECT_EQ(stats.MeanFps(), 0.0);
    EXPECT_EQ(nlohmann::json::parse(stats.ToJson(0))["frames"].get<int>(), 1);
}

// A run that stalls all the time keeps a bounded list but counts every long frame.
TEST(FrameStatsTest, TheListOfLongFramesIsBounded) {
    FrameStats stats;
    const size_t frames = FrameStats::MostLongFramesListed + 10;
    for (size_t i = 0; i <= frames; ++i) {
        stats.Shown(static_cast<double>(i) * 0.05, static_cast<int64_t>(i));
    }
    EXPECT_EQ(stats.LongFrames().size(), FrameStats::MostLongFramesListed);
    EXPECT_EQ(stats.LongFrameCount(), frames);
}

}  // namespace
}  // namespace AppTests
