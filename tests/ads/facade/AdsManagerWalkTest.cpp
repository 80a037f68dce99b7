/*
 * Checks how the facade walks its ordered networks to show an interstitial or a rewarded ad, and
 * what it does when nothing is ready, a list is too short, a network throws or one is gone. An
 * order string names networks by letter, AssignOrder turns it into a list, and the walk asks the
 * first ready network in that list. The tests script the readiness, make one request and compare
 * the journal, the reported events and CanShowAppOpen, which a show turns off and a failed walk or
 * a preload pass turns on again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/facade/FacadeFixture.h"

namespace AdsTests {
namespace {

using Calls = std::vector<std::string>;

// What an interstitial request leaves in the journal when no network could show. The tests compare
// it as a whole, so the order of the calls counts too.
const Calls EveryBannerHidden = {"admob.HideNativeBanner", "admob.HideBanner", "max.HideBanner",
                                 "max.HideNativeBanner", "levelplay.HideBanner"};

struct Readiness {
    bool Admob = false;
    bool LevelPlay = false;
    bool Max = false;
};

class AdsManagerWalkTest : public FacadeFixture {
protected:
    void SetInterstitialReady(AdsTree& tree, Readiness ready) {
        tree.Admob->Script.InterstitialReady = ready.Admob;
        tree.LevelPlay->Script.InterstitialReady = ready.LevelPlay;
        tree.Max->Script.InterstitialReady = ready.Max;
    }
    // Changing the strings alone would leave the old lists in use. AssignOrder has to come after
    // both assignments to rebuild the lists from them.
    void UseOrders(AdsTree& tree, const std::string& interstitial, const std::string& rewarded) {
        tree.Facade->InterstitalAdsOrder = interstitial;
        tree.Facade->RewardedAdsOrder = rewarded;
        tree.Facade->AssignOrder();
    }
};

TEST_F(AdsManagerWalkTest, InterstitialGoesToTheFirstReadyNetworkOfTheOrder) {
    struct Case {
        const char* Order;
        Readiness Ready;
        Calls Expected;
    };
    // The first network whose show was asked for ends the walk, even if it then declines.
    const Case cases[] = {
        {"AIM", {false, false, true}, {"max.ShowInterstitialAd"}},
        {"AIM", {true, true, true}, {"admob.ShowInterstitialAd"}},
        {"IAM", {true, true, false}, {"levelplay.ShowInterstitialAd"}},
        {"MIA", {true, false, false}, {"admob.ShowInterstitialAd"}},
        {"XA", {true, false, false}, {"admob.ShowInterstitialAd"}},
        // Letters are case-sensitive: nothing here names a network.
        {"aim", {true, true, true}, EveryBannerHidden},
    };
    AdsTree tree = StartAds();
    // In the "MIA" row MAX and LevelPlay are not ready, so the walk passes them and ends at AdMob.
    // In "XA" the unknown letter is skipped in the same way and does not fail the request.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Order);
        UseOrders(tree, c.Order, "AIM");
        SetInterstitialReady(tree, c.Ready);
        // Set again for each case, so a false value afterwards can only come from this request.
        // The events are emptied for the same reason.
        tree.Admob->CanShowAppOpen = true;
        TakeEvents();

        tree.Facade->ShowAds();

        // A show leaves one call in the journal and a failed walk leaves the five hide calls, so
        // the length of the expected list tells the two outcomes apart.
        const bool shown = c.Expected.size() == 1;
        EXPECT_EQ(TakeNetworkCalls(), c.Expected);
        EXPECT_EQ(tree.Admob->CanShowAppOpen, !shown);
        EXPECT_EQ(TakeEvents(), shown ? Calls{} : Calls{"Inter_Failed"});
    }
    // The very first request of the install was remembered and, without FirstMissAd, shown.
    EXPECT_EQ(Prefs().GetInt("FirstAdMiss"), 1);
}

TEST_F(AdsManagerWalkTest, InterstitialWithNothingReadyHidesBannersAndRestartsPreloading) {
    // "MA" with nothing ready, and an empty order assigned by the remote document.
    for (const char* order : {"MA", ""}) {
        SCOPED_TRACE(order);
        // A new run for each order, so that the preload pass started by the first cannot add loads
        // to the second.
        Restart();
        AdsTree tree = StartAds();
        UseOrders(tree, order, "AIM");
        // The list gets one entry for each letter: two for "MA" and none for the empty string. The
        // empty list is a valid order that finds no network, not an error.
        ASSERT_EQ(tree.Facade->interstitialOrder.size(), std::string(order).size());
        tree.Admob->CanShowAppOpen = false;

        tree.Facade->ShowAds();

        EXPECT_EQ(TakeNetworkCalls(), EveryBannerHidden);
        EXPECT_TRUE(tree.Admob->CanShowAppOpen);
        EXPECT_EQ(TakeEvents(), Calls{"Inter_Failed"});

        // Nothing is retried at once; the preload pass asks for everything 1 s later.
        Driver().Advance(0.9);
        EXPECT_EQ(TakeNetworkCalls(), Calls{});
        Driver().Advance(0.2);
        const Calls loads = TakeNetworkCalls();
        EXPECT_EQ(CountOf(loads, "admob.LoadInterstitialAd"), 1);
        // Neither order names LevelPlay, yet it is loaded too: the preload pass does not look at
        // the orders.
        EXPECT_EQ(CountOf(loads, "levelplay.LoadInterstitial"), 1);
        EXPECT_EQ(CountOf(loads, "max.LoadInterstitial"), 1);
    }
}

TEST_F(AdsManagerWalkTest, EveryOtherRequestModeShowsTheFirstAndThirdOfALaunch) {
    AdsTree tree = StartAds([](AdsTree& t) { t.Facade->ShowAds50Percent = true; });
    tree.Admob->Script.InterstitialReady = true;
    // The requests of a launch are counted: the first and third walk the networks, the second and
    // fourth return without a call although AdMob is ready.
    const Calls expected[] = {{"admob.ShowInterstitialAd"}, {}, {"admob.ShowInterstitialAd"}, {}};
    for (const Calls& calls : expected) {
        tree.Facade->ShowAds();
        EXPECT_EQ(TakeNetworkCalls(), calls);
    }
    // A skipped request fails nothing and reports nothing, even with no network ready.
    tree.Admob->Script.InterstitialReady = false;
    // This is the fifth request, whose turn it is to walk, so it fails and hides the banners. The
    // sixth is skipped again, which leaves one failure event for the two.
    tree.Facade->ShowAds();
    EXPECT_EQ(TakeNetworkCalls(), EveryBannerHidden);
    tree.Facade->ShowAds();
    EXPECT_EQ(TakeNetworkCalls(), Calls{});
    EXPECT_EQ(Events(), Calls{"Inter_Failed"});
}

TEST_F(AdsManagerWalkTest, RewardedGoesToTheFirstReadyNetworkAndPrefersTheRewardedInterstitial) {
    struct Case {
        const char* Order;
        bool AdmobRewardedInterstitial;
        bool AdmobRewarded;
        bool LevelPlay;
        bool Max;
        Calls Expected;
    };
    // The first two rows differ only in the rewarded interstitial, which AdMob shows ahead of its
    // plain rewarded ad when both are loaded. In the "IM" row AdMob is loaded as well, but it is
    // passed over because the order does not name it.
    const Case cases[] = {
        {"AIM", true, true, true, true, {"admob.ShowRewardedInterstitialAd"}},
        {"AIM", false, true, true, true, {"admob.ShowRewardedAd"}},
        {"AIM", false, false, false, true, {"max.ShowRewardedAd"}},
        {"IM", true, true, true, true, {"levelplay.ShowRewardedAd"}},
        {"XM", true, true, true, true, {"max.ShowRewardedAd"}},
    };
    AdsTree tree = StartAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Order);
        UseOrders(tree, "AIM", c.Order);
        tree.Admob->RewardedInterstitialLoaded = c.AdmobRewardedInterstitial;
        tree.Admob->RewardedLoaded = c.AdmobRewarded;
        tree.LevelPlay->Script.RewardedReady = c.LevelPlay;
        tree.Max->Script.RewardedReady = c.Max;
        // With an answer of true the scripted network reports an earned reward during the show
        // itself, so the count can be checked right after the request.
        for (NetworkScript* script :
             {&tree.Admob->Script, &tree.LevelPlay->Script, &tree.Max->Script}) {
            script->RewardAnswer = true;
        }
        tree.Admob->CanShowAppOpen = true;
        int rewards = 0;

        tree.Facade->ShowRewardedAds([&rewards] { ++rewards; });

        EXPECT_EQ(TakeNetworkCalls(), c.Expected);
        // Exactly one reward, although several networks may be ready: the walk ends at the first
        // one it asks.
        EXPECT_EQ(rewards, 1);
        EXPECT_FALSE(tree.Admob->CanShowAppOpen);
    }
    EXPECT_EQ(Events(), Calls{});
}

TEST_F(AdsManagerWalkTest, RewardedRunsTheActionOnlyForAnEarnedReward) {
    AdsTree tree = StartAds();
    tree.Max->Script.RewardedReady = true;
    int rewards = 0;
    // The network shows the ad but reports that no reward was earned, so the action must not run.
    tree.Max->Script.RewardAnswer = false;
    tree.Facade->ShowRewardedAds([&rewards] { ++rewards; });
    EXPECT_EQ(rewards, 0);

    // The callback handed over still holds the action when the network answers later.
    tree.Max->Script.RewardAnswer.reset();
    tree.Facade->ShowRewardedAds([&rewards] { ++rewards; });
    ASSERT_TRUE(tree.Max->Script.LastCallback);
    // A callback is not used up by its first call: false leaves the action alone, and a later true
    // still runs it.
    tree.Max->Script.LastCallback(false);
    EXPECT_EQ(rewards, 0);
    tree.Max->Script.LastCallback(true);
    EXPECT_EQ(rewards, 1);

    // The form without an action gets a callback that may be answered either way.
    tree.Facade->ShowRewardedAds();
    ASSERT_TRUE(tree.Max->Script.LastCallback);
    tree.Max->Script.LastCallback(true);
    // The count stays at 1 because this request came without an action. The earlier one is not
    // carried over into the new callback.
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerWalkTest, RewardedWithNothingReadyReloadsWithoutHidingBanners) {
    AdsTree tree = StartAds();
    UseOrders(tree, "AIM", "MA");
    tree.Admob->CanShowAppOpen = false;
    int rewards = 0;

    tree.Facade->ShowRewardedAds([&rewards] { ++rewards; });

    // Unlike a failed interstitial, a failed rewarded request leaves the banners alone. It still
    // allows app-open ads again and starts the delayed preload pass.
    EXPECT_EQ(TakeNetworkCalls(), Calls{});
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(tree.Admob->CanShowAppOpen);
    EXPECT_EQ(Events(), Calls{"Rewarded_Failed"});
    Driver().Advance(1.1);
    EXPECT_EQ(CountOf(TakeNetworkCalls(), "admob.LoadRewardedAd"), 1);
}

TEST_F(AdsManagerWalkTest, AListShorterThanItsStringFailsAfterAppOpenWasBlocked) {
    AdsTree tree = StartAds();
    tree.Admob->Script.InterstitialReady = true;
    tree.Admob->RewardedLoaded = true;
    // The lists are set directly, without AssignOrder, so they have fewer entries than their
    // strings have letters. The remaining entry names a ready network, yet nothing is shown: the
    // lengths must match before any network is asked.
    tree.Facade->interstitialOrder = {OrbAds::AdsOrder('A', 1)};
    tree.Facade->rewardedOrder = {OrbAds::AdsOrder('A', 1)};
    tree.Admob->CanShowAppOpen = true;

    tree.Facade->ShowAds();

    EXPECT_EQ(TakeNetworkCalls(), Calls{});
    // App-open ads were blocked before the request failed, and the error path does not undo that.
    EXPECT_FALSE(tree.Admob->CanShowAppOpen);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "AdsManager.ShowAds failed"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "interstitialOrder"));

    // It stays blocked until the next preload pass.
    Driver().Advance(2);
    EXPECT_FALSE(tree.Admob->CanShowAppOpen);
    tree.Facade->LoadAd();
    Driver().Advance(1.1);
    EXPECT_TRUE(tree.Admob->CanShowAppOpen);

    // The pass has just lifted the block, so the false value below comes from this rewarded
    // request, which fails in the same way.
    tree.Facade->ShowRewardedAds();
    EXPECT_FALSE(tree.Admob->CanShowAppOpen);
    EXPECT_TRUE(
        Driver().Log().Contains(Engine::LogLevel::Error, "AdsManager.ShowRewardedAds failed"));
}

TEST_F(AdsManagerWalkTest, ListsSetShorterThanTheirStringsAreRebuiltAtStart) {
    // The callback runs after the fixture has filled the lists and before the start sequence, so
    // the sequence meets the short lists and has to rebuild them from the strings.
    AdsTree tree = StartAds([](AdsTree& t) {
        t.Facade->interstitialOrder = {OrbAds::AdsOrder('A', 1)};
        t.Facade->rewardedOrder = {};
    });
    EXPECT_EQ(tree.Facade->interstitialOrder.size(), 3u);
    tree.Admob->Script.InterstitialReady = true;
    tree.Max->Script.RewardedReady = true;

    // These same short lists would fail both requests if they were set after the start, as the
    // test above shows.
    tree.Facade->ShowAds();
    tree.Facade->ShowRewardedAds();

    EXPECT_EQ(TakeNetworkCalls(), (Calls{"admob.ShowInterstitialAd", "max.ShowRewardedAd"}));
    EXPECT_FALSE(Driver().Log().Contains(Engine::LogLevel::Error, "AdsManager"));
}

TEST_F(AdsManagerWalkTest, ErrorsOfTheShowFlowsAreLoggedAndGoNoFurther) {
    // Operation is the name expected in the log, Throws the AdMob call that fails. Request is a
    // plain function pointer, so the lambdas in the table must not capture anything.
    struct Case {
        const char* Operation;
        const char* Throws;  // the AdMob call that fails
        void (*Request)(OrbAds::AdsManager&);
    };
    // ShowRewardedAds appears twice, because the forms with and without an action must each keep
    // the error from reaching the caller.
    const Case cases[] = {
        {"ShowAds", "ShowInterstitialAd", [](OrbAds::AdsManager& f) { f.ShowAds(); }},
        {"ShowRewardedAds", "ShowRewardedInterstitialAd",
         [](OrbAds::AdsManager& f) { f.ShowRewardedAds(); }},
        {"ShowRewardedAds", "ShowRewardedInterstitialAd",
         [](OrbAds::AdsManager& f) { f.ShowRewardedAds([] {}); }},
        {"ShowAppOpenAd", "ShowAppOpenAd", [](OrbAds::AdsManager& f) { f.ShowAppOpenAd(); }},
        {"ShowBanner", "ShowBanner", [](OrbAds::AdsManager& f) { f.ShowBanner(); }},
        {"ShowNativeAd", "ShowNativeBanner", [](OrbAds::AdsManager& f) { f.ShowNativeAd(); }},
    };
    AdsTree tree = StartAds(
        [](AdsTree& t) { t.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner; });
    // AdMob has to be ready, or the requests would fail their walk before they reach the call that
    // throws.
    tree.Admob->Script.InterstitialReady = true;
    tree.Admob->Script.AppOpenReady = true;
    tree.Admob->RewardedInterstitialLoaded = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Operation);
        tree.Admob->Script.ThrowOn = c.Throws;
        Driver().Log().Clear();

        EXPECT_NO_THROW(c.Request(*tree.Facade));

        // The journal holds the failing call and nothing else: after an error the walk neither
        // tries another network nor hides the banners.
        EXPECT_EQ(TakeNetworkCalls(), Calls{std::string("admob.") + c.Throws});
        EXPECT_TRUE(Driver().Log().Contains(
            Engine::LogLevel::Error,
            std::string("AdsManager.") + c.Operation + " failed: admob failed in " + c.Throws));
    }
    // An error is logged but not reported as a failed ad, so there is no Inter_Failed or
    // Rewarded_Failed event.
    EXPECT_EQ(Events(), Calls{});
}

TEST_F(AdsManagerWalkTest, AMissingNetworkFailsOnlyTheWalksThatReachIt) {
    AdsTree tree = StartAds();
    Engine::Destroy(tree.LevelPlay->GetGameObject());
    Driver().Step();
    TakeNetworkCalls();
    tree.Admob->Script.InterstitialReady = true;

    // "AIM" finds AdMob ready and ends before it comes to the missing LevelPlay. "IA" starts with
    // LevelPlay, so the rewarded walk meets the gap at its first entry.
    UseOrders(tree, "AIM", "IA");
    tree.Facade->ShowAds();
    EXPECT_EQ(TakeNetworkCalls(), Calls{"admob.ShowInterstitialAd"});

    // The missing network is not skipped like an unknown letter. Looking it up fails, which ends
    // the request with an error in the log.
    tree.Facade->ShowRewardedAds();
    EXPECT_EQ(TakeNetworkCalls(), Calls{});
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "AdsManager.ShowRewardedAds failed: The object of type"));
}

}  // namespace
}  // namespace AdsTests
