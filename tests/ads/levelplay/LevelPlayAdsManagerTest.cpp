#include "ads/levelplay/LevelPlayAdsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPresenter.h"
#include "tests/ads/levelplay/LevelPlayFixture.h"

namespace AdsTests {
namespace {

using Sdks::AdKind;
using Sdks::LoadOutcome;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// Adds a way to detect a reload that leaves no message in the adapter's log: the time scale serves
// as the marker.
class LevelPlayAdsManagerTest : public LevelPlayFixture {
protected:
    // LoadAd sets the time scale back to 1, so a scale of 0.5 shows whether it ran since.
    void WatchForLoadAd() { Runtime().GetTime().SetTimeScale(0.5f); }
    // Means something only after WatchForLoadAd, since a scale that was 1 all along would also
    // read as a run. The exact comparison is sound because 0.5 and 1 are both stored without
    // rounding.
    bool LoadAdRan() { return TimeScale() == 1.0f; }
};

// Each SDK event: the adapter's message, what it does and the analytics event it reports.
TEST_F(LevelPlayAdsManagerTest, EachEventLogsItsMessageAndHasItsEffect) {
    // One row of the table. Lines and Events must match completely and in order, so an empty list
    // demands silence, whereas Calls need only be among the calls made.
    struct Case {
        const char* Name;
        // Before the start sequence.
        std::function<void(LevelPlayTree&)> Prepare;
        // Runs after the start sequence, with journal, trace and log already emptied.
        std::function<void(LevelPlayTree&)> Drive;
        std::vector<std::string> Lines;
        std::vector<std::string> Events;
        // True where the ad's life ends, by closing or by a failed show. Loading, opening and
        // clicking must not reload.
        bool ReloadsAds = false;
        // Calls the scripted networks must have got.
        std::vector<std::string> Calls;
    };
    const auto none = [](LevelPlayTree&) {};
    // With a fill of 0 the start sequence leaves neither full-screen ad ready, so a case can make
    // its own load succeed or fail. Sandbox() is called first so that the SDK is there before its
    // policy is set.
    const auto noFullScreenFill = [this](LevelPlayTree&) {
        Sandbox();
        SetPolicy("interstitial", "fill", 0);
        SetPolicy("rewarded", "fill", 0);
    };
    const auto smallBanner = [](LevelPlayTree& tree) {
        tree.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
    };
    // Used inside Drive, not as Prepare, because it needs the adapter already started. The final
    // Clear drops the load's own message and event, leaving just those of the click.
    const auto loadedBanner = [this](LevelPlayTree& tree) {
        tree.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
        tree.LevelPlay->ShowBanner();
        Driver().Advance(1.1);
        Clear();
    };
    // A std::string, so that + can join it to the literals below.
    const std::string tag(OrbAds::LevelPlayAdsManager::LogTag);

    // The lambdas capture the fixture, not a tree: each run builds a new tree and hands it in as
    // the argument.
    const std::vector<Case> cases = {
        {"banner loaded",
         smallBanner,
         [this](LevelPlayTree& tree) {
             tree.LevelPlay->ShowBanner();
             Driver().Advance(1.1);
         },
         {tag + "I got BannerAdLoadedEvent"},
         {"ad_impression_IS_Banner"},
         false,
         {"admob.HideBanner", "max.HideBanner"}},
        {"banner load failed",
         smallBanner,
         [this](LevelPlayTree& tree) {
             // Has to come before ShowBanner, as it decides the outcome of the next load.
             Sandbox().ForceNextLoad(AdKind::Banner, LoadOutcome::Failed(9, "Banner broke."));
             tree.LevelPlay->ShowBanner();
             // Longer than the usual 1.1 because two waits follow each other: about 1 second for
             // the load to fail, then 0.1 second before MAX is asked.
             Driver().Advance(1.2);
         },
         {tag + "I got BannerAdLoadFailedEvent, code: 9, description : Banner broke."},
         {},
         false,
         {"max.GetIds", "max.ShowBanner"}},
        {"banner clicked, screen presented and dismissed",
         none,
         [this, loadedBanner](LevelPlayTree& tree) {
             loadedBanner(tree);
             // The argument says whether the click leaves the application. False gives the
             // presented and dismissed pair, true gives the left-application message instead.
             Sandbox().ClickBanner(false);
             Driver().Step();
         },
         {tag + "I got BannerAdClickedEvent", tag + "I got BannerAdScreenPresentedEvent",
          tag + "I got BannerAdScreenDismissedEvent"},
         {},
         false,
         {}},
        {"banner left application",
         none,
         [this, loadedBanner](LevelPlayTree& tree) {
             loadedBanner(tree);
             Sandbox().ClickBanner(true);
             Driver().Step();
         },
         {tag + "I got BannerAdClickedEvent", tag + "I got BannerAdLeftApplicationEvent"},
         {},
         false,
         {}},
        {"interstitial ready",
         noFullScreenFill,
         [this](LevelPlayTree& tree) {
             // The start sequence has already failed to fill, so turning the fill back on affects
             // just the load that follows.
             SetPolicy("interstitial", "fill", 1);
             tree.LevelPlay->LoadInterstitial();
             Driver().Advance(1.1);
         },
         {tag + "I got InterstitialAdReadyEvent"},
         {},
         false,
         {}},
        {"interstitial load failed",
         noFullScreenFill,
         [this](LevelPlayTree& tree) {
             // The fill is still 0 here, which is what produces code 3 and "No fill."
             tree.LevelPlay->LoadInterstitial();
             Driver().Advance(1.1);
         },
         {tag + "I got InterstitialAdLoadFailedEvent, code: 3, description : No fill."},
         {},
         false,
         {}},
        {"interstitial opened, show succeeded and clicked",
         none,
         [this](LevelPlayTree& tree) {
             tree.LevelPlay->ShowInterstitialAd();
             Driver().Step();
             // The step before this puts the ad on screen, so that there is something to click.
             // The ad is left open, which is why no end event and no reload are expected.
             Sandbox().ClickAd();
             Driver().Step();
         },
         {tag + "I got InterstitialAdShowSucceededEvent", tag + "I got InterstitialAdClickedEvent"},
         {"IS_Inter_Shown"},
         false,
         {}},
        {"interstitial closed",
         none,
         [this](LevelPlayTree& tree) {
             tree.LevelPlay->ShowInterstitialAd();
             Driver().Step();
             // Closing adds the event IS_Inter_End but no log line, so the expected lines stop at
             // the show.
             CloseEveryAd();
         },
         {tag + "I got InterstitialAdShowSucceededEvent"},
         {"IS_Inter_Shown", "IS_Inter_End"},
         true,
         {}},
        {"interstitial show failed",
         none,
         [this](LevelPlayTree& tree) {
             Sandbox().FailNextShow(AdKind::Interstitial);
             tree.LevelPlay->ShowInterstitialAd();
             // A failed show is answered after a short delay, not within the call, so time has to
             // pass before the error event and the reload can be seen.
             Driver().Advance(0.15);
         },
         {tag + "I got InterstitialAdShowFailedEvent, code :  1, description : The ad could not "
                "be shown."},
         {"IS_Inter_Error"},
         true,
         {}},
        {"rewarded ready and load failed",
         noFullScreenFill,
         [this](LevelPlayTree& tree) {
             // The first load fails with the fill at 0 and the second succeeds with it at 1. Both
             // outcomes stay silent for rewarded videos, unlike the interstitial cases above. The
             // wait in between lets the first load be answered under the old policy.
             tree.LevelPlay->LoadRewarded();
             Driver().Advance(1.1);
             SetPolicy("rewarded", "fill", 1);
             tree.LevelPlay->LoadRewarded();
             Driver().Advance(1.1);
         },
         {},
         {},
         false,
         {}},
        {"rewarded opened and clicked",
         none,
         [this](LevelPlayTree& tree) {
             tree.LevelPlay->ShowRewardedAd({});
             Driver().Step();
             Sandbox().ClickAd();
             Driver().Step();
         },
         {},
         {"IS_Rewarded_Shown"},
         false,
         {}},
        {"rewarded granted and closed",
         none,
         [this](LevelPlayTree& tree) {
             tree.LevelPlay->ShowRewardedAd({});
             // Long enough for the video to play to its end and close, where the case above leaves
             // it open and so gets no end event.
             Driver().Advance(5.1);
         },
         {},
         {"IS_Rewarded_Shown", "IS_Rewarded_End"},
         true,
         {}},
        {"rewarded show failed",
         none,
         [this](LevelPlayTree& tree) {
             Sandbox().FailNextShow(AdKind::Rewarded);
             tree.LevelPlay->ShowRewardedAd({});
             Driver().Advance(0.15);
         },
         {},
         {"IS_Rewarded_Error"},
         true,
         {}},
    };

    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        // A fresh run for each row, so that policies, forced outcomes and loaded ads do not carry
        // over to the next.
        RestartOn(std::nullopt);
        LevelPlayTree tree = StartLevelPlay(each.Prepare);
        // Must stand between the start and Drive: the start sequence loads ads itself and would
        // set the scale back to 1.
        WatchForLoadAd();
        each.Drive(tree);
        EXPECT_THAT(LevelPlayLines(), ElementsAreArray(each.Lines));
        EXPECT_THAT(Events(), ElementsAreArray(each.Events));
        EXPECT_EQ(LoadAdRan(), each.ReloadsAds);
        // Taken once and kept, because taking empties the journal and the loop below looks through
        // it repeatedly.
        const std::vector<std::string> calls = TakeNetworkCalls();
        for (const std::string& call : each.Calls) {
            EXPECT_THAT(calls, Contains(call));
        }
    }
}

TEST_F(LevelPlayAdsManagerTest, ShowsOnlyWhatIsReady) {
    LevelPlayTree tree = StartLevelPlay();
    // Both ads must be ready at first, or the refusals checked later would prove nothing about a
    // spent ad.
    ASSERT_TRUE(tree.LevelPlay->isInterstitialLoaded());
    ASSERT_TRUE(tree.LevelPlay->isRewardedLoaded());

    tree.LevelPlay->ShowInterstitialAd();
    ASSERT_NE(Stage().Top(), nullptr);
    EXPECT_EQ(Stage().Top()->Ad.Kind, AdKind::Interstitial);
    CloseEveryAd();
    Clear();
    // Spent: no call reaches the SDK and nothing is reported.
    EXPECT_FALSE(tree.LevelPlay->isInterstitialLoaded());
    tree.LevelPlay->ShowInterstitialAd();
    // Too short for the reload that the close set off, whose load alone needs about 1 second, so
    // the ad is still not ready while this is checked.
    Driver().Advance(0.2);
    EXPECT_THAT(Traced("ShowInterstitial"), IsEmpty());
    EXPECT_THAT(Events(), IsEmpty());

    int firstCalls = 0;
    int secondCalls = 0;
    // CloseEveryAd ends this video before it has earned its reward, and the callback is not called
    // for that: firstCalls is still 0 until the direct call at the end makes it 1.
    tree.LevelPlay->ShowRewardedAd([&firstCalls](bool) { ++firstCalls; });
    CloseEveryAd();
    Clear();
    // Not ready: the new callback is neither kept nor called, and the older one stays.
    EXPECT_FALSE(tree.LevelPlay->isRewardedLoaded());
    tree.LevelPlay->ShowRewardedAd([&secondCalls](bool) { ++secondCalls; });
    Driver().Advance(0.2);
    EXPECT_THAT(Traced("ShowRewardedVideo"), IsEmpty());
    EXPECT_EQ(secondCalls, 0);
    // Checked before the call below. That call raises firstCalls, not secondCalls, which proves
    // whose callback is stored.
    ASSERT_TRUE(tree.LevelPlay->rewardCallback);
    tree.LevelPlay->rewardCallback(true);
    EXPECT_EQ(firstCalls, 1);
}

TEST_F(LevelPlayAdsManagerTest, TheRewardPathAnswersTheStoredCallback) {
    LevelPlayTree tree = StartLevelPlay();
    // A video that runs to its end rewards once.
    std::vector<bool> answers;
    tree.LevelPlay->ShowRewardedAd([&answers](bool rewarded) { answers.push_back(rewarded); });
    Driver().Advance(5.1);
    // Matches a list of exactly one answer, so a second answer when the video closes would fail
    // here too.
    EXPECT_THAT(answers, ElementsAre(true));

    // A failed show reloads first, then answers false, then reports.
    Driver().Advance(2.5);
    // The wait above covers the reload after the close: about 1 second until the ad is requested
    // and 1 more until it fills, 2 in all out of 2.5.
    ASSERT_TRUE(tree.LevelPlay->isRewardedLoaded());
    Clear();
    WatchForLoadAd();
    Sandbox().FailNextShow(AdKind::Rewarded);
    std::vector<std::string> seen;
    // Notes at the moment of the answer what has already happened, which turns the order into one
    // string. "false after reload" means reload, then answer, then event. Had the event come
    // first, the string would read "false after reload after the event".
    tree.LevelPlay->ShowRewardedAd([&](bool rewarded) {
        seen.push_back(std::string(rewarded ? "true" : "false") +
                       (LoadAdRan() ? " after reload" : " before reload") +
                       (Events().empty() ? "" : " after the event"));
    });
    Driver().Advance(0.15);
    EXPECT_THAT(seen, ElementsAre("false after reload"));
    EXPECT_THAT(Events(), ElementsAre("IS_Rewarded_Error"));

    // With no callback stored nothing is called, and a failed show still reloads and reports.
    RestartOn(std::nullopt);
    // The restart ended the run that the old pointers belonged to, so the tree must be replaced
    // before it is used again.
    tree = StartLevelPlay();
    EXPECT_FALSE(tree.LevelPlay->rewardCallback);
    tree.LevelPlay->ShowRewardedAd({});
    Driver().Advance(5.1);
    EXPECT_THAT(Events(), ElementsAre("IS_Rewarded_Shown", "IS_Rewarded_End"));
    Driver().Advance(2.5);
    Clear();
    // Set after the reload that followed the close has run, so that LoadAdRan speaks for the
    // failed show alone.
    WatchForLoadAd();
    Sandbox().FailNextShow(AdKind::Rewarded);
    tree.LevelPlay->ShowRewardedAd({});
    Driver().Advance(0.15);
    EXPECT_TRUE(LoadAdRan());
    EXPECT_THAT(Events(), ElementsAre("IS_Rewarded_Error"));
}

TEST_F(LevelPlayAdsManagerTest, TheBannerSizeFollowsTheBannerTypeAndTheDevice) {
    using Type = OrbAds::AdsManager::BannerType;
    struct Case {
        std::optional<std::string> Device;
        Type Banner;
        std::string Size;
        // In points, which is pixels times 160 divided by dpi with the fraction dropped. The
        // tablet gives 2560 * 160 / 240 = 1706.67, so 1706, and the phone 1920 * 160 / 420 =
        // 731.4, so 731.
        int Width;
        int Height;
    };
    // The default phone is 1920 by 1080 pixels at 420 dpi: 731 points wide.
    const std::vector<Case> cases = {
        {std::nullopt, Type::SmallBanner, "standard", 320, 50},
        {Tablet, Type::SmallBanner, "custom", 468, 90},
        {std::nullopt, Type::LargeBanner, "smart", 731, 50},
        {Tablet, Type::LargeBanner, "smart", 1706, 90},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Size + " " + std::to_string(each.Width));
        RestartOn(each.Device);
        LevelPlayTree tree = StartLevelPlay();
        // Set after the start sequence, so the single load found below is the one this test asks
        // for.
        tree.Facade->Banner = each.Banner;
        tree.LevelPlay->ShowBanner();
        const std::vector<Engine::TraceRecord> loads = Traced("LoadBanner");
        // An assertion that stops the test, since the next lines index the first element. The
        // request is traced within ShowBanner itself, before any time passes.
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].Fields.value("size", std::string()), each.Size);
        EXPECT_EQ(loads[0].Fields.value("position", std::string()), "top");
        if (each.Banner == Type::LargeBanner) {
            // The fallback values, false here and 0 below, differ from what is expected, so a
            // missing field fails the check instead of slipping through.
            EXPECT_TRUE(loads[0].Fields.value("adaptive", false));
            EXPECT_EQ(loads[0].Fields.value("customWidth", 0), -1);
        }
        Driver().Advance(1.1);
        const std::vector<Sdks::SandboxAdStage::ViewState> shown = Stage().OnScreen("levelplay");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Width, each.Width);
        EXPECT_EQ(shown[0].Height, each.Height);
        EXPECT_EQ(shown[0].Position, Sdks::ViewPosition::Top);
    }
}

TEST_F(LevelPlayAdsManagerTest, ABannerRequestGivesWayToTheSwitchAndToTypeNone) {
    LevelPlayTree tree = StartLevelPlay();
    tree.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
    tree.LevelPlay->ShowBanner();
    Driver().Advance(1.1);
    // A banner really is on screen before the switch is turned off. Otherwise "nothing changes"
    // would hold trivially.
    ASSERT_EQ(Stage().OnScreen("levelplay").size(), 1u);
    Clear();

    // While banners are switched off nothing changes, not even the banner on screen.
    tree.Native->CanShowBanner = false;
    tree.LevelPlay->ShowBanner();
    Driver().Advance(1.1);
    EXPECT_THAT(Traced("DestroyBanner"), IsEmpty());
    EXPECT_THAT(Traced("LoadBanner"), IsEmpty());
    EXPECT_EQ(Stage().OnScreen("levelplay").size(), 1u);

    // With no banner type the banner goes and none is loaded.
    tree.Native->CanShowBanner = true;
    // The switch is on again by now. Left off, it would stop the request first and type None would
    // never be looked at.
    tree.Facade->Banner = OrbAds::AdsManager::BannerType::None;
    tree.LevelPlay->ShowBanner();
    Driver().Advance(1.1);
    // Compared with the switched-off case, the request does get as far as removing the old banner,
    // and stops just before loading a new one.
    EXPECT_EQ(Traced("DestroyBanner").size(), 1u);
    EXPECT_THAT(Traced("LoadBanner"), IsEmpty());
    EXPECT_THAT(Stage().Views(), IsEmpty());
}

TEST_F(LevelPlayAdsManagerTest, AFailedBannerHandsOverToMaxAfterATenthOfARealSecond) {
    for (bool maxHasBanner : {true, false}) {
        SCOPED_TRACE(maxHasBanner ? "with a MAX banner id" : "without a MAX banner id");
        RestartOn(std::nullopt);
        LevelPlayTree tree = StartLevelPlay([maxHasBanner](LevelPlayTree& started) {
            started.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
            if (!maxHasBanner) {
                started.Loader->adsConfigAndroid->AppLovinBannerID = "";
            }
        });
        // The game's time stands still; the hand-over does not wait for it.
        Runtime().GetTime().SetTimeScale(0);
        // Forced after the start sequence, so that it applies to the banner request on the next
        // line and not to an earlier load.
        Sandbox().ForceNextLoad(AdKind::Banner, LoadOutcome::NoFill());
        tree.LevelPlay->ShowBanner();
        // The tenth of a second counts from the failure, not from the request, so the test first
        // runs on to the frame where the failure is traced.
        ASSERT_GT(SecondsUntil([this] { return !Traced("OnBannerAdLoadFailed").empty(); }), 0);
        TakeNetworkCalls();
        // Requesting a banner may already have destroyed one, so the hand-over's own destruction
        // is measured as an increase over this count.
        const size_t destroyedBefore = Traced("DestroyBanner").size();

        if (maxHasBanner) {
            // Accepts 0.08 to 0.12 seconds. With the time scale at 0, a wait in game time would
            // never end.
            EXPECT_NEAR(SecondsUntilCalled("max.ShowBanner"), 0.1, 0.02);
        } else {
            // Five times the hand-over delay, so a missing max.ShowBanner cannot merely be late.
            // The max.GetIds call shows that the hand-over did take place.
            Driver().Advance(0.5);
            const std::vector<std::string> calls = TakeNetworkCalls();
            EXPECT_THAT(calls, Contains("max.GetIds"));
            EXPECT_THAT(calls, Not(Contains("max.ShowBanner")));
        }
        // The failed banner is destroyed first, and nothing reports a failure.
        EXPECT_EQ(Traced("DestroyBanner").size(), destroyedBefore + 1);
        EXPECT_THAT(Stage().Views(), IsEmpty());
        EXPECT_THAT(Events(), Not(Contains("Banner_Failed")));
    }
}

TEST_F(LevelPlayAdsManagerTest, ALoadedBannerHidesTheOthersAndReportsOncePerLoad) {
    LevelPlayTree tree = StartLevelPlay([this](LevelPlayTree& started) {
        started.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
        Sandbox();
        // The banner loads again 3 seconds after it was shown. It has to be set before the start
        // sequence, ahead of the first banner load.
        SetPolicy("banner", "refresh", 3);
    });
    tree.LevelPlay->ShowBanner();
    Driver().Advance(1.1);
    // Demands exactly these two calls in this order. Taking them also empties the journal, so the
    // same check after the refresh counts new calls only.
    EXPECT_THAT(TakeNetworkCalls(), ElementsAre("admob.HideBanner", "max.HideBanner"));
    EXPECT_THAT(TakeEvents(), ElementsAre("ad_impression_IS_Banner"));

    // Every refresh is a load of its own.
    Driver().Advance(4);
    // The 4 seconds run from 1.1 to 5.1. A refresh begun about 3 seconds after the first load
    // falls inside that span and a second one does not, so one set of calls and one event are due.
    EXPECT_THAT(TakeNetworkCalls(), ElementsAre("admob.HideBanner", "max.HideBanner"));
    EXPECT_THAT(TakeEvents(), ElementsAre("ad_impression_IS_Banner"));
}

TEST_F(LevelPlayAdsManagerTest, RepeatedLoadsKeepEachHandlerSubscribedOnce) {
    LevelPlayTree tree = StartLevelPlay([](LevelPlayTree& started) {
        started.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
    });
    // Loading subscribes the adapter's handlers again each time. If the old ones were not removed
    // first, one answer from the SDK would be handled several times over.
    for (int i = 0; i < 3; ++i) {
        tree.LevelPlay->LoadInterstitial();
        tree.LevelPlay->LoadRewarded();
        tree.LevelPlay->ShowBanner();
        Driver().Step();
    }
    Driver().Advance(1.1);
    // Each ready answer and each banner load reached its handler once.
    const auto count = [this](const std::string& text) {
        const std::vector<std::string> lines = LevelPlayLines();
        return std::count(lines.begin(), lines.end(),
                          std::string(OrbAds::LevelPlayAdsManager::LogTag) + text);
    };
    // Measured against the SDK's own trace, not a fixed number, because what matters is one
    // message per answer, however many answers the repeated calls bring. The cast matches the
    // signed result of std::count.
    EXPECT_EQ(count("I got InterstitialAdReadyEvent"),
              static_cast<long>(Traced("OnInterstitialAdReady").size()));
    // Three requests made within three frames end in one loaded banner, hence one message and one
    // event.
    EXPECT_EQ(count("I got BannerAdLoadedEvent"), 1);
    EXPECT_THAT(TakeEvents(), ElementsAre("ad_impression_IS_Banner"));

    tree.LevelPlay->ShowInterstitialAd();
    Driver().Step();
    CloseEveryAd();
    tree.LevelPlay->ShowRewardedAd({});
    Driver().Step();
    CloseEveryAd();
    // A handler subscribed twice would show up here as a repeated event.
    EXPECT_THAT(TakeEvents(), ElementsAre("IS_Inter_Shown", "IS_Inter_End", "IS_Rewarded_Shown",
                                          "IS_Rewarded_End"));

    // A second Init (consent settled anew) replaces its handlers too.
    tree.LevelPlay->Init();
    // Loading a banner after the second Init tests both sets of handlers at once: had the first
    // set stayed, the event would be reported twice.
    tree.LevelPlay->ShowBanner();
    Driver().Advance(1.1);
    EXPECT_THAT(TakeEvents(), ElementsAre("ad_impression_IS_Banner"));
}

TEST_F(LevelPlayAdsManagerTest, InitRunsItsStepsInOrderAndTheInitialisedSdkReloads) {
    LevelPlayTree tree = BuildWithHeldConsent();
    // The key has to be in the configuration before Init is called below.
    tree.Loader->adsConfigAndroid->LevelPlayKey = "lp-app-key";
    // The consent step holds the game's time at 0 and has not called the facade's Init.
    Driver().Advance(1.2);
    // Both are preconditions: the form is up and the game is paused, so whatever follows comes
    // from the direct call to Init and not from the facade.
    ASSERT_TRUE(Consent->Asked());
    ASSERT_EQ(TimeScale(), 0.0f);
    Driver().TraceRecords().Clear();

    tree.LevelPlay->Init();
    std::vector<std::string> calls;
    // Reads the ad records of every network, unlike Traced, so a call to another network in the
    // middle of Init would break the expected order.
    for (const Engine::TraceRecord& record : Driver().TraceRecords().OfKind("ad")) {
        calls.push_back(record.Fields.value("what", std::string()));
    }
    EXPECT_THAT(calls, ElementsAre("SetMetaData", "ValidateIntegration", "Init", "SetPauseGame"));
    EXPECT_EQ(Sandbox().MetaData("is_test_suite"), "enable");
    EXPECT_TRUE(Sandbox().PausesGame());
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Info, "app key set"));
    EXPECT_TRUE(Traced("Init")[0].Fields.value("appKeySet", false));

    // Initialised: the pause option once more, then the facade's LoadAd, which waits while
    // consent is open: the game stays paused behind the form and no ad is asked for.
    Driver().Advance(0.35);
    EXPECT_EQ(Traced("SetPauseGame").size(), 2u);
    Driver().Advance(1.1);
    // LoadAd would have set the scale to 1, so a scale still at 0 shows that it is waiting.
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(Sandbox().LoadRequests(AdKind::Interstitial), 0u);
    // Once consent has settled, the time scale is 1 and, a second later, LevelPlay's ads load.
    Consent->Answer();
    // The answer is acted on within frames, not inside Answer(), so a couple of frames must pass
    // first.
    Driver().StepFrames(2);
    EXPECT_EQ(TimeScale(), 1.0f);
    Driver().Advance(1.1);
    // Exactly one request for each kind: the LoadAd that was kept waiting does not add a second.
    EXPECT_EQ(Sandbox().LoadRequests(AdKind::Interstitial), 1u);
    EXPECT_EQ(Sandbox().LoadRequests(AdKind::Rewarded), 1u);
}

TEST_F(LevelPlayAdsManagerTest, WithShowDebugOffNothingIsLogged) {
    LevelPlayTree tree = StartLevelPlay([](LevelPlayTree& started) {
        started.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
        // The fixture turns the messages on while building the tree. This callback runs after that
        // and before the start sequence, so the adapter is silent from its first step.
        started.LevelPlay->ShowDebug = false;
    });
    tree.LevelPlay->ShowBanner();
    Driver().Advance(1.1);
    // A loaded banner, a failed banner and a failed interstitial show would each log a message if
    // ShowDebug were on.
    Sandbox().ForceNextLoad(AdKind::Banner, LoadOutcome::NoFill());
    tree.LevelPlay->ShowBanner();
    Driver().Advance(1.2);
    Sandbox().FailNextShow(AdKind::Interstitial);
    tree.LevelPlay->ShowInterstitialAd();
    Driver().Advance(0.2);
    // Proves that the handlers did run, so the empty log is down to the switch and not to a lack
    // of events.
    EXPECT_THAT(Events(), Contains("IS_Inter_Error"));
    EXPECT_THAT(LevelPlayLines(), IsEmpty());
}

TEST_F(LevelPlayAdsManagerTest, EventsArrivingAfterTheAdapterIsGoneDoNothing) {
    LevelPlayTree tree = StartLevelPlay();
    // The interstitial loaded during the start stays with the SDK, so the sandbox can still show
    // and close it once the adapter is gone.
    Engine::Destroy(tree.LevelPlay->GetGameObject());
    Driver().Step();
    // The handlers it subscribed while it loaded are still with the SDK.
    Sandbox().ShowInterstitial();
    Driver().Step();
    CloseEveryAd();
    Driver().Advance(0.5);
    EXPECT_THAT(Events(), IsEmpty());
    // The static accessor must not keep handing out the destroyed adapter.
    EXPECT_FALSE(OrbAds::LevelPlayAdsManager::Instance());
}

TEST_F(LevelPlayAdsManagerTest, TheUiBindingsSetAppOpenAndOpenTheTestSuite) {
    LevelPlayTree tree = StartLevelPlay();
    // Checked in both directions, as one alone could match the flag's initial value. The flag
    // lives on the AdMob adapter, which the LevelPlay binding has to reach.
    tree.LevelPlay->AppOpenState(false);
    EXPECT_FALSE(tree.Admob->CanShowAppOpen);
    tree.LevelPlay->AppOpenState(true);
    EXPECT_TRUE(tree.Admob->CanShowAppOpen);

    tree.LevelPlay->LoadDebugger();
    const Engine::HeadlessPresenter::Shown* suite =
        Driver().Presenter().TopOpen({Engine::OverlayKind::Message});
    // Stops the test here if no message is open, because the next line reads through the pointer.
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(suite->Content.Title, "LevelPlay test suite");
}

}  // namespace
}  // namespace AdsTests
