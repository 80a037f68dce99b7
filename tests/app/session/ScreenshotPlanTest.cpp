/*
 * Checks that a screenshot plan hands out each shot once, in time order, and warns about those the
 * session did not reach. A single plan is taken through rising times, so each check depends on the
 * calls before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/session/ScreenshotPlan.h"
#include "engine/core/Log.h"

namespace AppTests {
namespace {

using GlimmoApp::Screenshot;
using GlimmoApp::ScreenshotPlan;

std::vector<std::string> Files(const std::vector<Screenshot>& shots) {
    std::vector<std::string> files;
    for (const Screenshot& shot : shots) {
        files.push_back(shot.File.string());
    }
    return files;
}

TEST(ScreenshotPlanTest, EachShotIsDueOnceOnTheFirstFrameAtOrAfterItsTimeInTimeOrder) {
    // Given out of order, with two shots at 2 s, to show both the sorting and how ties are kept.
    ScreenshotPlan plan({{2, "b.png"}, {0.5, "a.png"}, {2, "c.png"}, {7, "d.png"}});
    EXPECT_EQ(plan.LastTime(), 7);
    EXPECT_TRUE(plan.TakeDue(0.25).empty());
    EXPECT_EQ(Files(plan.TakeDue(0.5)), std::vector<std::string>{"a.png"});
    // 30 frames of 1/60 s fall a hair short of 0.5 s; 120 of them of 2 s.
    double almostTwo = 0;
    for (int i = 0; i < 120; ++i) {
        almostTwo += 1.0 / 60;
    }
    // Shots of the same time keep the order they were given in.
    EXPECT_EQ(Files(plan.TakeDue(almostTwo)), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_TRUE(plan.TakeDue(3).empty());
    EXPECT_TRUE(plan.HasPending());

    Engine::Logger log;
    auto capture = std::make_shared<Engine::CaptureLogSink>();
    log.AddSink(capture);
    // Only d.png is left, due at 7 s in a session that ended at 4 s. Warning does not remove it:
    // the call at 9 s below still takes it.
    plan.WarnNotTaken(4, log);
    ASSERT_EQ(capture->Lines().size(), 1u);
    EXPECT_EQ(capture->Lines()[0].Level, Engine::LogLevel::Warning);
    EXPECT_EQ(capture->Lines()[0].Text,
              "Screenshot d.png at 7.000 s not taken: the session ended at 4.000 s");

    EXPECT_EQ(Files(plan.TakeDue(9)), std::vector<std::string>{"d.png"});
    EXPECT_FALSE(plan.HasPending());
    // LastTime looks at pending shots only, so it has no value once the plan is empty.
    EXPECT_EQ(plan.LastTime(), std::nullopt);
}

}  // namespace
}  // namespace AppTests
