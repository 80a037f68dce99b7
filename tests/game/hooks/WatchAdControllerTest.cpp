/*
 * Tests the countdown to the next interstitial. While active it counts down in game time, writes
 * the seconds left, shows its panel below five seconds, and at the end requests an ad and starts
 * again from 120. The tests advance simulated time and read the timer, panel, text and the
 * facade's stored mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/hooks/GlimmoAdsCallManager.h"
#include "tests/game/hooks/HooksFixture.h"

namespace GameTests {
namespace {

using GlimmoEncore::WatchAdController;

class WatchAdControllerTest : public HooksFixture {
protected:
    void SetUp() override {
        HooksFixture::SetUp();
        // Without a facade a request is dropped and the countdown is not restarted, so the ads
        // have to be there first.
        MakeAds();
    }
    bool PanelShown(WatchAdController& countdown) { return countdown.timerPanel->ActiveSelf(); }
    std::string Shown(WatchAdController& countdown) { return countdown.timerTxt->GetText(); }
};

TEST_F(WatchAdControllerTest, StartsTheCountdownHidden) {
    auto& countdown = MakeCountdown();
    EXPECT_TRUE(countdown.isActive);
    EXPECT_FALSE(PanelShown(countdown));
    // MakeCountdown has already run one frame, which leaves about 119.98 s, shown as 120.
    EXPECT_NEAR(countdown.adTimer, 120 - Frame, 1e-4);
    EXPECT_EQ(Shown(countdown), "Advertisement Will Show in 120 Seconds");
}

TEST_F(WatchAdControllerTest, WritesTheSecondsLeftRoundedAsAWholeNumber) {
    auto& countdown = MakeCountdown();
    // No time passes, so each step shows exactly the value set.
    Runtime().GetTime().SetTimeScale(0);
    Driver().Step();
    // Halves round away from zero: 4.5 gives 5, where rounding to even would give 4, and -0.5
    // gives -1. A value such as -0.2 has to read "0", without a minus sign.
    const std::pair<float, const char*> cases[] = {{4.6f, "5"}, {4.5f, "5"},     {4.4f, "4"},
                                                   {5.5f, "6"}, {119.5f, "120"}, {0.5f, "1"},
                                                   {0.4f, "0"}, {-0.2f, "0"},    {-0.5f, "-1"}};
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        countdown.adTimer = seconds;
        countdown.InterAdsTimer();
        EXPECT_EQ(Shown(countdown), "Advertisement Will Show in " + std::string(text) + " Seconds");
        // The panel goes by the exact time and not by the rounded text.
        EXPECT_EQ(PanelShown(countdown), seconds < 5);
    }
}

TEST_F(WatchAdControllerTest, AnnouncesFromTheLastFiveSecondsAndRequestsAtTheEnd) {
    auto& countdown = MakeCountdown();
    // About 5.08 s are left here, then 4.88 s, which still reads as 5, then 0.08 s. The last
    // advance passes zero.
    Driver().Advance(114.9);
    EXPECT_FALSE(PanelShown(countdown));
    Driver().Advance(0.2);
    EXPECT_TRUE(PanelShown(countdown));
    EXPECT_EQ(Shown(countdown), "Advertisement Will Show in 5 Seconds");
    Driver().Advance(4.8);
    EXPECT_FALSE(InterstitialReachedFacade());
    Driver().Advance(0.2);
    EXPECT_TRUE(InterstitialReachedFacade());
    EXPECT_GT(countdown.adTimer, 119.8f);
    EXPECT_FALSE(PanelShown(countdown));
}

TEST_F(WatchAdControllerTest, AnyAdRequestStartsTheWaitOver) {
    auto& countdown = MakeCountdown();
    Driver().Advance(110);
    GlimmoEncore::GlimmoAdsCallManager::ShowRewardedAd();
    // Without the restart the countdown would have run out by now.
    Driver().Advance(10);
    EXPECT_FALSE(PanelShown(countdown));
    EXPECT_NEAR(countdown.adTimer, 110, 0.1);
    EXPECT_FALSE(InterstitialReachedFacade());
}

TEST_F(WatchAdControllerTest, StandsStillWhileInactive) {
    auto& countdown = MakeCountdown();
    countdown.adTimer = 3;
    countdown.Activate(false);
    Driver().Advance(10);
    EXPECT_FLOAT_EQ(countdown.adTimer, 3);
    EXPECT_FALSE(PanelShown(countdown));
    // The text is still the one from the first step, since an inactive countdown doesn't write it
    // either.
    EXPECT_EQ(Shown(countdown), "Advertisement Will Show in 120 Seconds");
    EXPECT_FALSE(InterstitialReachedFacade());

    countdown.Activate(true);
    Driver().Step();
    EXPECT_TRUE(PanelShown(countdown));
}

TEST_F(WatchAdControllerTest, AForcedAdIsAnnouncedAtOnceAndRequestedFiveSecondsLater) {
    auto& countdown = MakeCountdown();
    Driver().Advance(30);
    // Cuts the roughly 90 s left down to 5, so the panel shows from the next step.
    countdown.ForceTimerAd();
    Driver().Step();
    EXPECT_TRUE(PanelShown(countdown));
    Driver().Advance(4.8);
    EXPECT_FALSE(InterstitialReachedFacade());
    Driver().Advance(0.2);
    EXPECT_TRUE(InterstitialReachedFacade());

    countdown.adTimer = 7;
    countdown.ResetTimer();
    EXPECT_FLOAT_EQ(countdown.adTimer, countdown.forceAdTime);
}

}  // namespace
}  // namespace GameTests
