/*
 * Checks which show requests the facade lets through to the ad networks, and which network gets
 * them. Tests script the networks' readiness, call the facade and compare the recorded calls and
 * events, which are cleared when taken. The gates depend on the FirstAdMiss and RemoveAds
 * preferences and on the facade's Disable flag. Some requests run after a delay, so those tests
 * advance simulated time before they look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/facade/FacadeFixture.h"

namespace AdsTests {
namespace {

using Calls = std::vector<std::string>;
using BannerType = OrbAds::AdsManager::BannerType;

class AdsManagerGatesTest : public FacadeFixture {
protected:
    // Gives all three networks something to show, so that a request without a network call was
    // stopped by a gate and not by a lack of ads.
    static void MakeEverythingReady(AdsTree& tree) {
        for (NetworkScript* script :
             {&tree.Admob->Script, &tree.LevelPlay->Script, &tree.Max->Script}) {
            script->InterstitialReady = true;
            script->RewardedReady = true;
            script->AppOpenReady = true;
            script->RewardAnswer = true;
        }
        // Admob keeps this flag outside its script, so the loop does not reach it.
        tree.Admob->RewardedLoaded = true;
    }
};

TEST_F(AdsManagerGatesTest, FirstMissAdSkipsTheFirstInterstitialOfTheInstallOnly) {
    // Shared by both launches, so that they differ only in the stored FirstAdMiss mark.
    auto prepare = [](AdsTree& tree) {
        tree.Facade->FirstMissAd = true;
        tree.Admob->Script.AppOpenReady = true;
        tree.Admob->Script.InterstitialReady = true;
    };
    // Fresh install: the start sequence's app-open ad waits for the first interstitial request.
    AdsTree tree = StartAds(prepare);
    // The start sequence has run without making the mark; only an interstitial request does that.
    EXPECT_FALSE(Prefs().HasKey("FirstAdMiss"));
    tree.Facade->ShowAppOpenAd();
    EXPECT_EQ(TakeNetworkCalls(), Calls{});

    tree.Facade->ShowAds();
    EXPECT_EQ(TakeNetworkCalls(), Calls{});
    // The swallowed request leaves this mark, and from here on both kinds of ad are let through.
    EXPECT_EQ(Prefs().GetInt("FirstAdMiss"), 1);

    tree.Facade->ShowAppOpenAd();
    EXPECT_EQ(TakeNetworkCalls(), Calls{"admob.ShowAppOpenAd"});
    tree.Facade->ShowAds();
    EXPECT_EQ(TakeNetworkCalls(), Calls{"admob.ShowInterstitialAd"});

    // The next launch skips nothing: its start sequence shows the app-open ad.
    Restart();
    // This launch is stepped by hand, so that the calls of the start sequence itself can be
    // counted. The held consent is attached to the new runtime before the tree is built.
    Consent = std::make_shared<HeldConsent>();
    Sdks::Attach<Sdks::ConsentSdk>(Runtime(), Consent);
    tree = BuildAdsTree();
    tree.Facade->AssignOrder();
    prepare(tree);
    // Brings the start sequence to its consent step, where it waits until Answer is called.
    Driver().Advance(1.2);
    Consent->Answer();
    Driver().Advance(10);
    EXPECT_EQ(CountOf(TakeNetworkCalls(), "admob.ShowAppOpenAd"), 1);
    tree.Facade->ShowAds();
    EXPECT_EQ(TakeNetworkCalls(), Calls{"admob.ShowInterstitialAd"});
}

TEST_F(AdsManagerGatesTest, RemovedOrDisabledAdsStillOfferRewardedAds) {
    struct Case {
        const char* Name;
        bool Removed;
        bool Disabled;
    };
    const Case cases[] = {{"removed", true, false}, {"disabled", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        AdsTree tree = StartAds([](AdsTree& t) { t.Facade->Banner = BannerType::SmallBanner; });
        MakeEverythingReady(tree);
        // Sets the preference directly, because RemoveAds would also take down the banners and add
        // those calls to the record.
        Prefs().SetInt("RemoveAds", c.Removed ? 1 : 0);
        tree.Facade->Disable = c.Disabled;
        // Follows the purchase preference only; the Disable flag does not count as a purchase.
        EXPECT_EQ(tree.Facade->NoAdsPurchased(), c.Removed);

        tree.Facade->ShowAds();
        tree.Facade->ShowAppOpenAd();
        tree.Facade->ShowBanner();
        tree.Facade->ShowNativeAd();
        EXPECT_EQ(TakeNetworkCalls(), Calls{});
        // Not even the first-request mark is made.
        EXPECT_FALSE(Prefs().HasKey("FirstAdMiss"));

        int rewards = 0;
        tree.Facade->ShowRewardedAds([&rewards] { ++rewards; });
        EXPECT_EQ(TakeNetworkCalls(), Calls{"admob.ShowRewardedAd"});
        // The reward is granted exactly once, although the other kinds of ad are blocked.
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(Events(), Calls{});
    }
}

TEST_F(AdsManagerGatesTest, RemoveAdsTakesDownEveryBannerAndKeepsThemDown) {
    AdsTree tree = StartAds([](AdsTree& t) { t.Facade->Banner = BannerType::SmallBanner; });

    tree.Facade->RemoveAds();

    EXPECT_EQ(Prefs().GetInt("RemoveAds"), 1);
    EXPECT_TRUE(tree.Facade->NoAdsPurchased());
    // The comparison covers order as well. LevelPlay is asked only to hide its banner, while the
    // other two destroy both their banner and their native banner.
    EXPECT_EQ(TakeNetworkCalls(),
              (Calls{"admob.DestroyBanner", "admob.DestroyNativeBanner", "max.DestroyBanner",
                     "max.DestroyNativeBanner", "levelplay.HideBanner"}));
    // The banner request 1 s later finds ads removed.
    Driver().Advance(1.2);
    EXPECT_EQ(TakeNetworkCalls(), Calls{});

    // Cleared within that second (the test panel does so), the banner comes back.
    tree.Facade->RemoveAds();
    // Drops the teardown calls checked above, so that what follows shows the delayed request
    // alone.
    TakeNetworkCalls();
    Prefs().SetInt("RemoveAds", 0);
    // The two waits lie on either side of the delay: nothing after 0.9 s, the banner after 1.1 s.
    Driver().Advance(0.9);
    EXPECT_EQ(TakeNetworkCalls(), Calls{});
    Driver().Advance(0.2);
    EXPECT_EQ(TakeNetworkCalls(), Calls{"admob.ShowBanner"});
}

TEST_F(AdsManagerGatesTest, RemoveAdsWaitsInGameTime) {
    AdsTree tree = StartAds([](AdsTree& t) { t.Facade->Banner = BannerType::SmallBanner; });
    tree.Facade->RemoveAds();
    Prefs().SetInt("RemoveAds", 0);
    // While time is stopped the 3 s below add nothing to the delay, so the banner comes only after
    // a further 1.1 s at normal scale.
    Runtime().GetTime().SetTimeScale(0);
    Driver().Advance(3);
    EXPECT_EQ(CountOf(TakeNetworkCalls(), "admob.ShowBanner"), 0);
    Runtime().GetTime().SetTimeScale(1);
    Driver().Advance(1.1);
    EXPECT_EQ(CountOf(TakeNetworkCalls(), "admob.ShowBanner"), 1);
}

TEST_F(AdsManagerGatesTest, AppOpenGoesToAdmobThenMax) {
    struct Case {
        bool AdmobReady;
        bool MaxReady;
        Calls Expected;
        Calls Events;
        // The network whose ad comes on screen; its impression is reported only then.
        char Shown;
    };
    const Case cases[] = {
        {true, true, {"admob.ShowAppOpenAd"}, {"ad_impression_ADMOB_AppOpen"}, 'A'},
        {false, true, {"max.ShowAppOpenAd"}, {"ad_impression_MAX_HAppOpen"}, 'M'},
        {false, false, {}, {"AppOpen_Failed"}, '\0'},
    };
    AdsTree tree = StartAds();
    // LevelPlay has no app-open ads, and the order strings do not apply.
    tree.LevelPlay->Script.AppOpenReady = true;
    tree.Facade->InterstitalAdsOrder = "MIA";
    tree.Facade->AssignOrder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Events.front());
        tree.Admob->Script.AppOpenReady = c.AdmobReady;
        tree.Max->Script.AppOpenReady = c.MaxReady;
        // Cleared in each round, so the final check proves that the last request, which found no
        // ad, set it again.
        tree.Admob->CanShowAppOpen = false;

        tree.Facade->ShowAppOpenAd();

        EXPECT_EQ(TakeNetworkCalls(), c.Expected);
        // In the last row no network shows an ad, so the failure event comes from the request
        // itself and needs no confirmation.
        if (c.Shown != '\0') {
            // A show that may still fail owes its impression; the other network's ad does not
            // take it, and it is reported once.
            EXPECT_EQ(TakeEvents(), Calls{});
            tree.Facade->AppOpenShown(c.Shown == 'A' ? 'M' : 'A');
            tree.Facade->AppOpenShown(c.Shown);
            tree.Facade->AppOpenShown(c.Shown);
        }
        EXPECT_EQ(TakeEvents(), c.Events);
    }
    // Finding no ad re-allows app-open ads, but loads nothing at once.
    EXPECT_TRUE(tree.Admob->CanShowAppOpen);
    Driver().Advance(2);
    EXPECT_EQ(TakeNetworkCalls(), Calls{});
}

TEST_F(AdsManagerGatesTest, BannerAndNativeRequestsStartWithAdmob) {
    AdsTree tree = StartAds();
    // Makes no network call with the banner type left as StartAds set it up; the one call recorded
    // below comes from the native request.
    tree.Facade->ShowBanner();
    tree.Facade->ShowNativeAd();
    EXPECT_EQ(TakeNetworkCalls(), Calls{"admob.ShowNativeBanner"});

    // With a banner type chosen, the same request does reach Admob.
    tree.Facade->Banner = BannerType::LargeBanner;
    tree.Facade->ShowBanner();
    EXPECT_EQ(TakeNetworkCalls(), Calls{"admob.ShowBanner"});
}

}  // namespace
}  // namespace AdsTests
