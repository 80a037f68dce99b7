/*
 * Drives the AdMob adapter's four full-screen kinds (interstitial, rewarded, rewarded interstitial
 * and app-open) through shows, failed shows and failed loads. Each test begins after the start
 * sequence, changes flags or makes the sandbox fail its next show or load, calls the adapter and
 * advances the clock so that the answers arrive. Checks compare the info log, the analytics
 * events, the load requests and the adapter's own flags. Those flags reach across kinds: an opened
 * rewarded ad or interstitial also forbids the app-open ad, and the preload pass after a close
 * allows it again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/ads/admob/AdmobFixture.h"

namespace AdsTests {
namespace {

using Sdks::AdKind;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* ShowError =
    "failed to show with error: The ad failed to show full screen content.";

// Debug mode is on unless a test turns it off, because the adapter's info lines, which many checks
// compare, are written only in that mode.
class GoogleAdsFullScreenTest : public AdmobFixture {
protected:
    // Started with every full-screen ad lasting two seconds.
    AdmobTree StartWithShortAds(bool debugMode = true) {
        // Set before the start sequence, which shows an app-open ad and preloads the kinds.
        // WatchToTheEnd() relies on the two seconds: its 2.2 leaves 0.2 for the answers.
        return StartAdmob([this, debugMode](AdmobTree& t) {
            t.Admob->DebugMode = debugMode;
            for (const char* kind :
                 {"interstitial", "rewarded", "rewardedInterstitial", "appOpen"}) {
                SetPolicy(kind, "duration", 2);
            }
        });
    }
    // Lets an ad that is up run to its end, and its answers arrive.
    void WatchToTheEnd() { Driver().Advance(2.2); }
    // The step lets the ad open before it is closed. That is well short of two seconds, so a
    // rewarded ad closed this way grants nothing.
    void CloseEarly() {
        Driver().Step();
        CloseEveryAd();
    }
};

TEST_F(GoogleAdsFullScreenTest, EachKindReportsItsEventsWithItsMessagesAndAnalyticsNames) {
    struct Case {
        const char* Name;
        std::function<void(AdmobTree&)> Show;
        std::vector<std::string> Log;
        std::vector<std::string> Events;
    };
    // The rewarded kinds run to the end, since their reward line comes only then, while the other
    // two are closed early. Both rewarded kinds report the same event names, so only the log tells
    // them apart. Texts are compared letter for letter and in order, so rewording a message in the
    // adapter means rewording it here.
    const std::vector<Case> cases = {
        {"interstitial",
         [this](AdmobTree& t) {
             t.Admob->ShowInterstitialAd();
             CloseEarly();
         },
         {"Interstitial ad opening.", "Interstitial ad recorded an impression.",
          "Interstitial ad received a paid event. (currency: USD, value: 9000",
          "Interstitial ad closed."},
         {"ADMOB_Inter_Shown", "ADMOB_Inter_End"}},
        {"interstitial that fails to show",
         [this](AdmobTree& t) {
             // Armed after the start sequence, so that the forced failure is spent on the show
             // below and not on an earlier one.
             Network().FailNextShow(AdKind::Interstitial);
             t.Admob->ShowInterstitialAd();
             Driver().Advance(0.2);
         },
         {std::string("Interstitial ad ") + ShowError},
         {"ADMOB_Inter_Error"}},
        {"rewarded",
         [this](AdmobTree& t) {
             t.Admob->ShowRewardedAd({});
             WatchToTheEnd();
         },
         {"Rewarded ad opening.", "Rewarded ad recorded an impression.",
          "Rewarded ad received a paid event. (currency: USD, value: 15000",
          "Rewarded ad granted a reward: 10", "Rewarded ad closed."},
         {"ADMOB_Rewarded_Shown", "ADMOB_Rewarded_End"}},
        {"rewarded that fails to show",
         [this](AdmobTree& t) {
             Network().FailNextShow(AdKind::Rewarded);
             t.Admob->ShowRewardedAd({});
             Driver().Advance(0.2);
         },
         {std::string("Rewarded ad ") + ShowError},
         {"ADMOB_Reward_Error"}},
        {"rewarded interstitial",
         [this](AdmobTree& t) {
             t.Admob->ShowRewardedInterstitialAd({});
             WatchToTheEnd();
         },
         {"Rewarded intersitial ad opening.", "Rewarded intersitial ad recorded an impression.",
          "Rewarded intersitial ad received a paid event. (currency: USD, value: 12000",
          "Rewarded interstitial granded a reward: 10", "Rewarded intersitial ad closed."},
         {"ADMOB_Rewarded_Shown", "ADMOB_Rewarded_End"}},
        {"rewarded interstitial that fails to show",
         [this](AdmobTree& t) {
             Network().FailNextShow(AdKind::RewardedInterstitial);
             t.Admob->ShowRewardedInterstitialAd({});
             Driver().Advance(0.2);
         },
         {std::string("Rewarded intersitial ad ") + ShowError},
         {"ADMOB_Reward_Error"}},
        {"app-open",
         [this](AdmobTree& t) {
             t.Admob->ShowAppOpenAd();
             CloseEarly();
         },
         {"App open ad opened.", "App open ad recorded an impression.",
          "App open ad received a paid event. (currency: USD, value: 6000", "App open ad closed."},
         {"ADMOB_AppOpen_Shown", "ADMOB_AppOpen_End"}},
        {"app-open that fails to show",
         [this](AdmobTree& t) {
             Network().FailNextShow(AdKind::AppOpen);
             t.Admob->ShowAppOpenAd();
             Driver().Advance(0.2);
         },
         {std::string("App open ad ") + ShowError},
         {"ADMOB_AppOpen_Error"}},
    };
    for (const Case& c : cases) {
        Restart();
        AdmobTree tree = StartWithShortAds();
        c.Show(tree);
        EXPECT_EQ(AdapterLog(), c.Log) << c.Name;
        EXPECT_EQ(Events(), c.Events) << c.Name;
        // Every close and failed show restarts the preload pass: a second later the spent kind
        // is asked for again.
        Forget();
        Driver().Advance(1.05);
        EXPECT_EQ(tree.Admob->CanShowAppOpen, true) << c.Name;
        // All eight cases share this check, so a request for any of the four kinds satisfies it.
        EXPECT_FALSE(UnitsOf("LoadInterstitialAd").empty() && UnitsOf("LoadRewardedAd").empty() &&
                     UnitsOf("LoadRewardedInterstitialAd").empty() &&
                     UnitsOf("LoadAppOpenAd").empty())
            << c.Name;
    }
}

TEST_F(GoogleAdsFullScreenTest, AnOpenedAdClearsThePermissionAndTheReadinessOfItsKind) {
    AdmobTree tree = StartWithShortAds();
    ASSERT_TRUE(tree.Admob->RewardedLoaded);
    tree.Admob->ShowRewardedAd({});
    Driver().Step();
    EXPECT_FALSE(tree.Admob->CanShowAppOpen);
    EXPECT_FALSE(tree.Admob->isRewardedLoaded());
    // The ad object is still held after its kind stopped being ready, so a non-null pointer does
    // not mean that the ad can be shown.
    EXPECT_TRUE(tree.Admob->rewardedAd);
    CloseEveryAd();

    ASSERT_TRUE(tree.Admob->isRewardedInterLoaded());
    // Put back by hand: the closed ad leaves it false until the next preload pass, and the check
    // below must see this second ad clear it.
    tree.Admob->CanShowAppOpen = true;
    tree.Admob->ShowRewardedInterstitialAd({});
    Driver().Step();
    EXPECT_FALSE(tree.Admob->CanShowAppOpen);
    EXPECT_FALSE(tree.Admob->isRewardedInterLoaded());
    CloseEveryAd();

    // A shown interstitial stays held, no longer showable, until the next load.
    ASSERT_TRUE(tree.Admob->isInterstitialLoaded());
    tree.Admob->ShowInterstitialAd();
    Driver().Step();
    EXPECT_TRUE(tree.Admob->interstitialAd);
    EXPECT_FALSE(tree.Admob->HasShowableInterstitial());
}

// A watched ad answers true, a failed or not ready one answers false, and an ad closed early or a
// device below the memory tier gives no answer at all. Only the not ready answer comes inside the
// show call.
TEST_F(GoogleAdsFullScreenTest, TheRewardedCallbackIsAnsweredOnceOnTheMainThread) {
    struct Case {
        const char* Name;
        int MemoryMB;
        bool RewardedInterstitial;
        // What happens before the show, and between the show and the answers.
        std::function<void(AdmobTree&)> Before;
        std::function<void()> After;
        std::vector<bool> Answers;
        // The answer comes inside the show call.
        bool AtOnce = false;
    };
    auto nothing = [](AdmobTree&) {};
    auto notReady = [](AdmobTree& t) {
        t.Admob->RewardedLoaded = false;
        t.Admob->RewardedInterstitialLoaded = false;
    };
    auto failing = [this](AdmobTree&) {
        Network().FailNextShow(AdKind::Rewarded);
        Network().FailNextShow(AdKind::RewardedInterstitial);
    };
    auto watch = [this] { WatchToTheEnd(); };
    auto closeEarly = [this] { CloseEarly(); };
    auto wait = [this] { Driver().Advance(0.2); };
    const std::vector<Case> cases = {
        {"rewarded, watched", 4096, false, nothing, watch, {true}},
        {"rewarded, closed early", 4096, false, nothing, closeEarly, {}},
        {"rewarded, fails to show", 4096, false, failing, wait, {false}},
        {"rewarded, not ready", 4096, false, notReady, wait, {false}, true},
        {"rewarded interstitial, watched", 4096, true, nothing, watch, {true}},
        {"rewarded interstitial, fails to show", 4096, true, failing, wait, {false}},
        {"rewarded interstitial, not ready", 4096, true, notReady, wait, {false}, true},
        {"below the memory tier", 1400, false, nothing, wait, {}},
    };
    for (const Case& c : cases) {
        RestartOn(c.MemoryMB);
        AdmobTree tree = StartWithShortAds();
        c.Before(tree);
        std::vector<bool> answers;
        std::vector<std::thread::id> threads;
        // The lists are captured by reference and the adapter keeps the callback after answering,
        // so no answer may come once this round of the loop ends.
        OrbAds::RewardedCallback callback = [&](bool rewarded) {
            answers.push_back(rewarded);
            threads.push_back(std::this_thread::get_id());
        };
        if (c.RewardedInterstitial) {
            tree.Admob->ShowRewardedInterstitialAd(callback);
        } else {
            tree.Admob->ShowRewardedAd(callback);
        }
        // Even a failed show answers later and not from inside the call, so a caller has to cope
        // with both orders.
        EXPECT_EQ(answers.size(), c.AtOnce ? 1u : 0u) << c.Name;
        c.After();
        // Whatever happened, the kind is not ready until the next preload pass.
        EXPECT_FALSE(c.RewardedInterstitial ? tree.Admob->RewardedInterstitialLoaded
                                            : tree.Admob->RewardedLoaded)
            << c.Name;
        // Below the tier the callback is not even kept.
        EXPECT_EQ(static_cast<bool>(tree.Admob->rewardCallback), c.MemoryMB >= 1500) << c.Name;
        // Nothing more comes after the ad has gone.
        Driver().Advance(3);
        EXPECT_EQ(answers, c.Answers) << c.Name;
        // Each accepts an empty list, so rounds without an answer pass here.
        EXPECT_THAT(threads, Each(std::this_thread::get_id())) << c.Name;
    }
}

// An empty callback meets the two paths that answer false: a rewarded interstitial that is not
// ready, and a rewarded ad that fails to show. The first logs a line but sends no event, which is
// why a single event is expected at the end.
TEST_F(GoogleAdsFullScreenTest,
       AnAbsentCallbackIsNeverCalledAndANotReadyRewardedInterstitialSaysSo) {
    AdmobTree tree = StartWithShortAds();
    tree.Admob->RewardedInterstitialLoaded = false;
    tree.Admob->ShowRewardedInterstitialAd({});
    EXPECT_THAT(AdapterLog(), ElementsAre("Rewarded Interstitial ad is not ready yet."));

    Network().FailNextShow(AdKind::Rewarded);
    tree.Admob->ShowRewardedAd({});
    Driver().Advance(0.2);
    EXPECT_FALSE(tree.Admob->RewardedLoaded);
    EXPECT_THAT(Events(), ElementsAre("ADMOB_Reward_Error"));
}

// The same shows write lines in debug mode, so the empty log means that the flag silences them and
// not that nothing ran; the events, the answer and the load requests prove the rest.
TEST_F(GoogleAdsFullScreenTest, WithoutDebugModeNothingIsLoggedYetEverythingHappens) {
    AdmobTree tree = StartWithShortAds(false);
    tree.Admob->ShowInterstitialAd();
    Driver().Step();
    EXPECT_FALSE(tree.Admob->CanShowAppOpen);
    CloseEveryAd();
    std::vector<bool> answers;
    tree.Admob->ShowRewardedAd([&answers](bool rewarded) { answers.push_back(rewarded); });
    WatchToTheEnd();
    tree.Admob->LoadAppOpenAd();
    Driver().Advance(2);

    EXPECT_THAT(AdapterLog(), IsEmpty());
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_THAT(Events(), ElementsAre("ADMOB_Inter_Shown", "ADMOB_Inter_End",
                                      "ADMOB_Rewarded_Shown", "ADMOB_Rewarded_End"));
    EXPECT_THAT(UnitsOf("LoadInterstitialAd"), Contains("test-InterstitialID"));
    EXPECT_TRUE(tree.Admob->RewardedLoaded);
}

TEST_F(GoogleAdsFullScreenTest, LoadFailuresAreLoggedAndClearTheReadinessOfTheRewardedKinds) {
    AdmobTree tree = StartWithShortAds();
    ASSERT_TRUE(tree.Admob->RewardedLoaded);
    ASSERT_TRUE(tree.Admob->RewardedInterstitialLoaded);
    // The two outcomes give different messages: Nothing() logs the bare failure, Failed() adds its
    // text after "with error:". The code, 7 or 8, does not appear in the log.
    Network().ForceNextLoad(AdKind::Interstitial, Sdks::LoadOutcome::Nothing());
    Network().ForceNextLoad(AdKind::Rewarded, Sdks::LoadOutcome::Failed(7, "Dry."));
    Network().ForceNextLoad(AdKind::RewardedInterstitial, Sdks::LoadOutcome::Nothing());
    Network().ForceNextLoad(AdKind::AppOpen, Sdks::LoadOutcome::Failed(8, "Drier."));
    tree.Admob->LoadInterstitialAd();
    tree.Admob->LoadRewardedAd();
    tree.Admob->LoadRewardedInterstitialAd();
    tree.Admob->DestroyAppOpenAd();
    tree.Admob->LoadAppOpenAd();
    Driver().Advance(1.1);

    // The request line comes first because it is written inside the load call; the failures follow
    // about a second later, in the order of the calls.
    EXPECT_THAT(AdapterLog(),
                ElementsAre("Requesting App Open ad.", "Interstitial ad failed to load.",
                            "Rewarded ad failed to load with error: Dry.",
                            "Rewarded intersitial ad failed to load.",
                            "App open ad failed to load with error: Drier."));
    EXPECT_FALSE(tree.Admob->interstitialAd);
    EXPECT_FALSE(tree.Admob->RewardedLoaded);
    EXPECT_FALSE(tree.Admob->rewardedAd);
    EXPECT_FALSE(tree.Admob->RewardedInterstitialLoaded);
    // The held rewarded interstitial is kept until a new one arrives.
    EXPECT_TRUE(tree.Admob->rewardedInterstitialAd);
    EXPECT_FALSE(tree.Admob->appOpenAd);
    // Load failures send no event, unlike failed shows, which report a name ending in _Error.
    EXPECT_THAT(Events(), IsEmpty());
}

}  // namespace
}  // namespace AdsTests
