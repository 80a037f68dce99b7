#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/session/StopRule.h"

namespace AppTests {
namespace {

using GlimmoApp::Speed;

// How a run is set up, and when it ends by itself (none: it plays on).
struct Case {
    Speed Pace;
    std::optional<double> Seconds;
    std::optional<double> LastCommand;
    std::optional<double> End;
};

TEST(StopRuleTest, WhenARunEndsByItself) {
    const std::vector<Case> cases = {
        {Speed::Max, 3.0, 10.0, 3.0},
        {Speed::Realtime, 3.0, std::nullopt, 3.0},
        {Speed::Max, std::nullopt, 10.0, 15.0},
        {Speed::Max, std::nullopt, std::nullopt, 5.0},
        {Speed::Realtime, std::nullopt, 10.0, std::nullopt},
        {Speed::Realtime, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        GlimmoApp::Options options;
        options.Pace = c.Pace;
        options.Seconds = c.Seconds;
        GlimmoApp::StopRule rule(options, c.LastCommand);
        EXPECT_EQ(rule.EndTime(), c.End);
        if (c.End) {
            // 30 frames of 1/60 s fall a hair short of 0.5 s and still count as there.
            double almost = 0;
            for (int i = 0; i < static_cast<int>(*c.End * 60); ++i) {
                almost += 1.0 / 60;
            }
            EXPECT_FALSE(rule.ShouldStop(*c.End - 1.0 / 60, false, false));
            EXPECT_TRUE(rule.ShouldStop(almost, false, false));
        }
    }
}

TEST(StopRuleTest, ARunThatEndsByItselfWaitsForItsLastScreenshot) {
    // Screenshots at 2 s and 20 s (given out of order).
    const std::vector<Case> cases = {
        {Speed::Max, std::nullopt, std::nullopt, 20.0},  // right after the last one
        {Speed::Max, std::nullopt, 30.0, 35.0},
        {Speed::Max, std::nullopt, 3.0, 20.0},
        {Speed::Max, 10.0, std::nullopt, 20.0},
        {Speed::Realtime, 40.0, std::nullopt, 40.0},
        {Speed::Realtime, std::nullopt, std::nullopt, std::nullopt},  // a window plays on
    };
    for (const Case& c : cases) {
        GlimmoApp::Options options;
        options.Pace = c.Pace;
        options.Seconds = c.Seconds;
        options.Screenshots = {{20, "late.png"}, {2, "early.png"}};
        EXPECT_EQ(GlimmoApp::StopRule(options, c.LastCommand).EndTime(), c.End);
    }
}

TEST(StopRuleTest, QuitAndInterruptEndAtOnce) {
    GlimmoApp::Options options;
    options.Seconds = 100;
    GlimmoApp::StopRule rule(options, std::nullopt);
    EXPECT_FALSE(rule.ShouldStop(1, false, false));
    EXPECT_TRUE(rule.ShouldStop(1, true, false));
    EXPECT_TRUE(rule.ShouldStop(1, false, true));
}

}  // namespace
}  // namespace AppTests
