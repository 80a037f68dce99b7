/*
 * Checks how a request for a full-screen ad walks the networks: the first one in the facade's
 * order string that has an ad shows it, and a walk that finds none is followed by a fresh round of
 * loads. Each test sets the fills in the callback of StartSandboxAds, sends one request through
 * the facade and then moves simulated time on by hand. The outcome is read from the stage, the
 * trace events, the load counters and the time scale, which must be back at 1 once an ad is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/networks/NetworksFixture.h"

namespace AdsTests {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class NetworkWalkTest : public NetworksFixture {};

// Which network shows an interstitial, by the order string and what filled.
TEST_F(NetworkWalkTest, TheInterstitialGoesToTheFirstNetworkInTheOrderThatHasOne) {
    struct Case {
        std::string Order;
        std::vector<std::string> Filled;
        std::string Shown;
        std::string ShownEvent;
    };
    const std::vector<Case> cases = {
        {"AIM", {"admob", "levelplay", "max"}, "admob.interstitial", "ADMOB_Inter_Shown"},
        {"AIM", {"max"}, "max.interstitial", "MAX_Inter_Shown"},
        {"AIM", {"levelplay", "max"}, "levelplay.interstitial", "IS_Inter_Shown"},
        {"MIA", {"admob", "max"}, "max.interstitial", "MAX_Inter_Shown"},
        {"IA", {"admob", "levelplay", "max"}, "levelplay.interstitial", "IS_Inter_Shown"},
    };
    for (const Case& c : cases) {
        Restart();
        SandboxAdsTree tree = StartSandboxAds([&, this](SandboxAdsTree& t) {
            // Filling everything first undoes the refusals of the case before; the loop then
            // refuses the interstitial of each network the case does not list.
            SetEveryFill(1);
            for (const char* network : {"admob", "levelplay", "max"}) {
                if (std::find(c.Filled.begin(), c.Filled.end(), network) == c.Filled.end()) {
                    SetPolicy(network, "interstitial", "fill", 0);
                }
            }
            t.Facade->InterstitalAdsOrder = c.Order;
        });
        tree.Facade->ShowAds();
        Driver().Step();
        EXPECT_EQ(Showing(), c.Shown) << c.Order;
        EXPECT_THAT(Events(), Contains(c.ShownEvent)) << c.Order;
        // The ad closes after its time; the network reloads and the game runs on.
        Driver().Advance(8);
        EXPECT_EQ(Showing(), "") << c.Order;
        EXPECT_FLOAT_EQ(TimeScale(), 1) << c.Order;
    }
}

TEST_F(NetworkWalkTest, WithNothingFilledTheBannersGoAwayAndOnePreloadPassFollowsASecondLater) {
    SandboxAdsTree tree = StartSandboxAds([this](SandboxAdsTree& t) {
        SetEveryFill(1);
        SetPolicy("admob", "interstitial", "fill", 0);
        SetPolicy("max", "interstitial", "fill", 0);
        t.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
        // LevelPlay still has an interstitial, but the order leaves its letter out, so the walk
        // through MAX and AdMob finds nothing.
        t.Facade->InterstitalAdsOrder = "MA";
    });
    ASSERT_THAT(ViewsOnScreen(), ElementsAre("admob.banner 320x50"));

    // Baselines that take out the loads made by the start: AdMob's count must be unchanged at 0.9
    // s, and both must be exactly one higher at 1.1 s.
    const size_t admobLoads = Network("admob").LoadRequests(Sdks::AdKind::Interstitial);
    const size_t maxLoads = Network("max").LoadRequests(Sdks::AdKind::Interstitial);
    Driver().TraceRecords().Clear();
    tree.Facade->ShowAds();
    EXPECT_EQ(Showing(), "");
    EXPECT_THAT(ViewsOnScreen(), IsEmpty());
    EXPECT_THAT(Events(), ElementsAre("Inter_Failed"));
    EXPECT_TRUE(tree.Admob->CanShowAppOpen);

    Driver().Advance(0.9);
    EXPECT_EQ(Network("admob").LoadRequests(Sdks::AdKind::Interstitial), admobLoads);
    Driver().Advance(0.2);
    EXPECT_EQ(Network("admob").LoadRequests(Sdks::AdKind::Interstitial), admobLoads + 1);
    EXPECT_EQ(Network("max").LoadRequests(Sdks::AdKind::Interstitial), maxLoads + 1);
}

TEST_F(NetworkWalkTest, ARewardedRequestIsAnsweredOnceWhicheverNetworkServesIt) {
    struct Case {
        std::string Filled;
        std::string Shown;
        bool Finished;
        int Rewards;
    };
    // When AdMob fills both of its rewarded kinds, the rewarded interstitial is the one shown. An
    // ad that is closed before its end must pay nothing.
    const std::vector<Case> cases = {
        {"admob", "admob.rewardedInterstitial", true, 1},
        {"admob", "admob.rewardedInterstitial", false, 0},
        {"levelplay", "levelplay.rewarded", true, 1},
        {"max", "max.rewarded", true, 1},
        {"max", "max.rewarded", false, 0},
    };
    for (const Case& c : cases) {
        Restart();
        SandboxAdsTree tree = StartSandboxAds([&, this](SandboxAdsTree&) {
            SetEveryFill(1);
            for (const char* network : {"admob", "levelplay", "max"}) {
                if (c.Filled != network) {
                    // Both kinds are refused, since a rewarded interstitial can serve this request
                    // as well.
                    SetPolicy(network, "rewarded", "fill", 0);
                    SetPolicy(network, "rewardedInterstitial", "fill", 0);
                }
            }
        });
        int rewards = 0;
        tree.Facade->ShowRewardedAds([&] { ++rewards; });
        Driver().Step();
        ASSERT_EQ(Showing(), c.Shown) << c.Filled;
        if (c.Finished) {
            Driver().Advance(20);
        } else {
            Stage().CloseTop();
            Driver().Advance(2);
        }
        EXPECT_EQ(rewards, c.Rewards) << c.Filled << (c.Finished ? " finished" : " closed early");
        EXPECT_EQ(Showing(), "");
        EXPECT_FLOAT_EQ(TimeScale(), 1);
    }
}

TEST_F(NetworkWalkTest,
       AReturnToTheForegroundAfterAFullScreenAdShowsNoAppOpenAdUntilThePreloadPass) {
    SandboxAdsTree tree = StartSandboxAds([this](SandboxAdsTree&) { SetEveryFill(1); });
    // With an app-open ad ready, its absence after the first return comes from the interstitial
    // just shown and not from a missing load.
    ASSERT_TRUE(tree.Admob->IsAppOpenAdAvailable());
    tree.Facade->InterstitalAdsOrder = "MIA";
    tree.Facade->ShowAds();
    Driver().Step();
    ASSERT_EQ(Showing(), "max.interstitial");
    Stage().CloseTop();
    Driver().Step();
    // The app goes away and comes back before the preload pass.
    Driver().Pause();
    Driver().Step();
    Driver().Resume();
    // The single steps and these 0.3 s stay short of the preload pass. The further second below
    // goes past it, and from then on a return shows the app-open ad.
    Driver().Advance(0.3);
    EXPECT_EQ(Showing(), "");
    EXPECT_THAT(Events(), Not(Contains("ad_impression_ADMOB_AppOpen")));

    Driver().Advance(1);
    Driver().Pause();
    Driver().Advance(0.2);
    // A background event never shows an ad.
    EXPECT_EQ(Showing(), "");
    Driver().Resume();
    Driver().Advance(0.2);
    EXPECT_EQ(Showing(), "admob.appOpen");
    EXPECT_THAT(Events(), Contains("ad_impression_ADMOB_AppOpen"));
}

}  // namespace
}  // namespace AdsTests
