/*
 * Checks the MAX adapter's start and its app-open, interstitial and rewarded ads against the
 * sandbox SDK, together with the guards that keep calls from reaching it. Most tests begin with
 * StartMax, which leaves the full-screen ads loaded and the records empty; they then show an ad,
 * close it or make it fail on the sandbox stage, and compare events, log and SDK records. Forced
 * load and show results apply to the next attempt, so they are set before the step that triggers
 * it. Several tests hold the time scale at 0, because its return to 1 shows that the facade has
 * taken over again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/ads/max/MaxAdsFixture.h"

namespace AdsTests {
namespace {

using Sdks::AdKind;
using Sdks::LoadOutcome;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class MaxFullScreenTest : public MaxAdsFixture {};

TEST_F(MaxFullScreenTest, InitStartsTheSdkWithItsKeyAndOnceItIsUpEachFullScreenFormatLoads) {
    // The tree is built by hand here because StartMax would answer consent and clear the very
    // records this test reads. The held consent is attached before the tree exists, so the start
    // has to wait for Answer.
    Consent = std::make_shared<HeldConsent>();
    Sdks::Attach<Sdks::ConsentSdk>(Runtime(), Consent);
    MaxTree tree = BuildMaxTree();
    tree.Max->ShowDebug = true;
    Driver().Advance(1.2);
    EXPECT_THAT(MaxRecords(), IsEmpty());
    Consent->Answer();
    Driver().Step();
    // Records of the SDK itself carry no format, hence the leading dot. The key has to be set
    // before the SDK is initialised.
    EXPECT_THAT(MaxRecords(), ElementsAre(".SetSdkKey", ".InitializeSdk"));
    EXPECT_TRUE(Sandbox().HasSdkKey());
    EXPECT_TRUE(Logged("Initializing"));

    Driver().TraceRecords().Clear();
    Driver().Advance(0.35);
    EXPECT_THAT(MaxRecords(),
                ElementsAre(".OnSdkInitializedEvent", "appOpen.LoadAppOpenAd",
                            "interstitial.LoadInterstitial", "rewarded.LoadRewardedAd"));
    EXPECT_EQ(LastRecord("LoadInterstitial")["unit"], "test-AppLovinInterstitialID");
    EXPECT_EQ(LastRecord("LoadRewardedAd")["unit"], "test-AppLovinRewardedID");
    EXPECT_EQ(LastRecord("LoadAppOpenAd")["unit"], "test-AppLovinAppOpenID");

    // The privacy options form runs Init again: the SDK starts again and reports it, yet every
    // handler answers each event once.
    Driver().Advance(12);
    // CloseTop returns false once nothing is left on the stage, which ends the loop; an ad still
    // up would get in the way of the interstitial shown below.
    while (Stage().CloseTop()) {
    }
    // Gives the reloads that follow the closed ads time to finish, so that an interstitial is
    // ready for the check below.
    Driver().Advance(3);
    Driver().TraceRecords().Clear();
    tree.Max->Init();
    Driver().Advance(0.5);
    EXPECT_FALSE(LastRecord("OnSdkInitializedEvent").is_null());
    Driver().TraceRecords().Clear();
    ASSERT_TRUE(tree.Max->isInterstitialLoaded());
    tree.Max->ShowInterstitialAd();
    Stage().CloseTop();
    Driver().Step();
    // Handlers added a second time by the repeated Init would give four events here instead of
    // two.
    EXPECT_THAT(Events(), ElementsAre("MAX_Inter_Shown", "MAX_Inter_End"));
}

// Most operations return before doing anything when the device is below the tier, so neither the
// SDK nor the adapter's own state changes.
TEST_F(MaxFullScreenTest, BelowTheMemoryTierTheSdkNeverStartsAndOnlyAppOpenCallsReachIt) {
    RestartOn(1024);
    MaxTree tree = StartMax([](MaxTree& t) { t.Max->ShowDebug = true; });
    EXPECT_FALSE(Sandbox().IsInitialized());
    EXPECT_FALSE(Sandbox().HasSdkKey());
    EXPECT_FALSE(Logged("Initializing"));

    tree.Max->GetIds();
    // Set by hand so that it shows whether the hide and destroy calls below return before clearing
    // it.
    tree.Max->NativeState = true;
    int called = 0;
    tree.Max->LoadInterstitial();
    tree.Max->LoadRewardedAd();
    tree.Max->ShowInterstitialAd();
    tree.Max->ShowRewardedAd([&called](bool) { ++called; });
    tree.Max->HideBanner();
    tree.Max->DestroyBanner();
    tree.Max->HideNativeBanner();
    tree.Max->DestroyNativeBanner();
    EXPECT_FALSE(tree.Max->isInterstitialLoaded());
    EXPECT_FALSE(tree.Max->isRewardedLoaded());
    // The tier is tested before the callback is kept. With an empty id the order differs: there
    // the callback is stored first.
    EXPECT_FALSE(tree.Max->rewardCallback);
    EXPECT_TRUE(tree.Max->NativeState);
    EXPECT_THAT(MaxRecords(), IsEmpty());

    // The app-open operations do not ask the tier: the load reaches the SDK, which was never
    // initialised and says so to no one.
    tree.Admob->CanShowAppOpen = true;
    tree.Max->LoadAppOpenAd();
    tree.Max->ShowAppOpenAd();
    EXPECT_FALSE(tree.Max->IsAppOpenAdAvailable());
    // The flag was turned on just above and is cleared although there was no ad to show.
    EXPECT_FALSE(tree.Admob->CanShowAppOpen);
    Driver().Advance(0.5);
    // Only the load leaves records; the show adds none, because no app-open ad was available.
    EXPECT_THAT(MaxRecords(), ElementsAre("appOpen.LoadAppOpenAd", "appOpen.OnAdLoadFailedEvent"));
    EXPECT_EQ(called, 0);
    EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(MaxFullScreenTest, AnEmptyIdSwitchesItsFormatOffAndIdsAssignedLaterCountFromTheNextCall) {
    struct Case {
        const char* Format;
        // A pointer to the config field, so that one loop body can empty a different id for each
        // format.
        std::optional<std::string> OrbAds::AdsConfigAndroid::*Id;
        std::function<void(OrbAds::MaxAdsManager&)> Calls;
        // The adapter's ready check for the format; the banner has none here, so its case simply
        // answers false.
        std::function<bool(OrbAds::MaxAdsManager&)> Ready;
    };
    const std::vector<Case> cases = {
        {"appOpen", &OrbAds::AdsConfigAndroid::AppLovinAppOpenID,
         [](OrbAds::MaxAdsManager& max) {
             max.LoadAppOpenAd();
             max.ShowAppOpenAd();
         },
         [](OrbAds::MaxAdsManager& max) { return max.IsAppOpenAdAvailable(); }},
        {"interstitial", &OrbAds::AdsConfigAndroid::AppLovinInterstitialID,
         [](OrbAds::MaxAdsManager& max) {
             max.LoadInterstitial();
             max.ShowInterstitialAd();
         },
         [](OrbAds::MaxAdsManager& max) { return max.isInterstitialLoaded(); }},
        {"rewarded", &OrbAds::AdsConfigAndroid::AppLovinRewardedID,
         [](OrbAds::MaxAdsManager& max) {
             max.LoadRewardedAd();
             // The callback must not run at all, not even with false, when the format is switched
             // off.
             max.ShowRewardedAd([](bool) { ADD_FAILURE() << "rewarded callback called"; });
         },
         [](OrbAds::MaxAdsManager& max) { return max.isRewardedLoaded(); }},
        {"banner", &OrbAds::AdsConfigAndroid::AppLovinBannerID,
         [](OrbAds::MaxAdsManager& max) {
             // This check already sees the emptied id, unlike the MREC check below, which first
             // needs a refresh.
             EXPECT_FALSE(max.CanLoadBanner());
             max.ShowBanner();
             max.HideBanner();
             max.DestroyBanner();
         },
         [](OrbAds::MaxAdsManager&) { return false; }},
        {"mrec", &OrbAds::AdsConfigAndroid::AppLovinNativeBannerID,
         [](OrbAds::MaxAdsManager& max) {
             // Answered from the ids of the last refresh, which ShowNativeBanner makes.
             EXPECT_TRUE(max.CanLoadNativeBanner());
             max.ShowNativeBanner();
             EXPECT_FALSE(max.CanLoadNativeBanner());
             max.HideNativeBanner();
             max.DestroyNativeBanner();
         },
         [](OrbAds::MaxAdsManager& max) { return max.NativeStatus(); }},
    };
    for (const Case& c : cases) {
        Restart();
        MaxTree tree = StartMax();
        OrbAds::AdsConfigAndroid& ids = *tree.Loader->adsConfigAndroid;
        ids.*c.Id = std::string();
        // Turned on for every case, so that the app-open case can show that its calls clear it
        // even without an id.
        tree.Admob->CanShowAppOpen = true;
        c.Calls(*tree.Max);
        // The ready checks use the ids of the last refresh, which the calls above made.
        EXPECT_FALSE(c.Ready(*tree.Max)) << c.Format;
        Driver().Advance(2);
        for (const std::string& record : MaxRecords()) {
            // rfind with position 0 matches at the start only: for the banner case
            // "banner.HideBanner" gives 0 and fails, while "mrec.HideMRec" gives npos and passes.
            EXPECT_NE(record.rfind(std::string(c.Format) + ".", 0), 0u)
                << c.Format << ": " << record;
        }
        EXPECT_EQ(Stage().ShowingCount(), 0u) << c.Format;
        EXPECT_THAT(Events(), IsEmpty()) << c.Format;
        if (std::string(c.Format) == "appOpen") {
            EXPECT_FALSE(tree.Admob->CanShowAppOpen);
        }
        if (std::string(c.Format) == "rewarded") {
            EXPECT_TRUE(tree.Max->rewardCallback) << "kept before the id is tested";
        }
    }

    // A new id takes effect at the next call that refreshes the ids.
    Restart();
    MaxTree tree = StartMax();
    tree.Loader->adsConfigAndroid->AppLovinInterstitialID = "later-inter";
    // StartMax left the trace empty, so the load record read next comes from this call and must
    // carry the new id.
    tree.Max->LoadInterstitial();
    EXPECT_EQ(LastRecord("LoadInterstitial")["unit"], "later-inter");
}

TEST_F(MaxFullScreenTest, EachFormatReportsItsShowCloseAndFailuresAndAsksTheFacadeToReload) {
    struct Case {
        AdKind Kind;
        std::function<void(OrbAds::MaxAdsManager&)> Show;
        const char* Loaded;
        const char* Shown;
        const char* End;
        const char* Error;
    };
    const std::vector<Case> cases = {
        {AdKind::AppOpen, [](OrbAds::MaxAdsManager& max) { max.ShowAppOpenAd(); }, "Loaded AppOpen",
         "MAX_AppOpen_Shown", "MAX_AppOpen_End", "MAX_AppOpen_Error"},
        {AdKind::Interstitial, [](OrbAds::MaxAdsManager& max) { max.ShowInterstitialAd(); },
         "Loaded Inter", "MAX_Inter_Shown", "MAX_Inter_End", "MAX_Inter_Error"},
        {AdKind::Rewarded, [](OrbAds::MaxAdsManager& max) { max.ShowRewardedAd({}); },
         "Loaded Rewarded", "MAX_Rewarded_Shown", "MAX_Rewarded_End", "MAX_Rewarded_Error"},
    };
    // ShowDebug decides whether load results are logged; the events, the time scale and the
    // reloads must be the same with it on or off.
    for (const bool showDebug : {true, false}) {
        for (const Case& c : cases) {
            const std::string name = std::string(Sdks::AdKindName(c.Kind)) +
                                     (showDebug ? ", ShowDebug on" : ", ShowDebug off");
            Restart();
            MaxTree tree = StartMax([showDebug](MaxTree& t) { t.Max->ShowDebug = showDebug; });

            // Shown: app-open ads stay off until the facade's next preload pass.
            tree.Admob->CanShowAppOpen = true;
            c.Show(*tree.Max);
            Driver().Step();
            // Banner stands for an empty stage here. No case uses that kind, so a missing ad fails
            // the comparison instead of dereferencing null.
            EXPECT_EQ(Stage().Top() ? Stage().Top()->Ad.Kind : AdKind::Banner, c.Kind) << name;
            EXPECT_THAT(TakeEvents(), ElementsAre(c.Shown)) << name;
            EXPECT_FALSE(tree.Admob->CanShowAppOpen) << name;

            // Closed: the facade reloads a second later; that load fails, the next one fills.
            Sandbox().ForceNextLoad(c.Kind, LoadOutcome::Failed(7, "Forced."));
            // Held at 0 as it might be during an ad, so that the 1 expected below has to come from
            // handling the close.
            Runtime().GetTime().SetTimeScale(0);
            Stage().CloseTop();
            Driver().Step();
            EXPECT_THAT(TakeEvents(), ElementsAre(c.End)) << name;
            EXPECT_FLOAT_EQ(TimeScale(), 1) << name;
            // Covers the second before the facade reloads plus the time the load itself takes.
            Driver().Advance(2.2);
            EXPECT_EQ(Logged("Error 7: Forced."), showDebug) << name;
            // Asks for the next load directly, so the test does not depend on a retry after the
            // forced failure.
            tree.Facade->LoadAd();
            Driver().Advance(2.2);
            EXPECT_EQ(Logged(c.Loaded), showDebug) << name;

            // A failed display presents nothing and reloads too.
            Sandbox().FailNextShow(c.Kind);
            // Stopped again, since the close above has already set it back to 1 and the failed
            // show has to do the same.
            Runtime().GetTime().SetTimeScale(0);
            c.Show(*tree.Max);
            EXPECT_EQ(Stage().ShowingCount(), 0u) << name;
            Driver().Advance(0.2);
            EXPECT_THAT(TakeEvents(), ElementsAre(c.Error)) << name;
            EXPECT_FLOAT_EQ(TimeScale(), 1) << name;
            if (!showDebug) {
                // Wider than the check of this case's own text: no format may log a loaded line
                // during the whole run.
                EXPECT_FALSE(Logged("Loaded")) << name;
                EXPECT_FALSE(Logged("Error 7")) << name;
            }
        }
    }
}

TEST_F(MaxFullScreenTest, TheRewardedCallbackHearsTrueForARewardFalseForAFailedShowAndNothingElse) {
    struct Case {
        const char* Name;
        std::function<void()> Act;
        std::vector<std::string> Heard;
    };
    // Declared outside the loop because the part after it goes on with the tree of the last case.
    MaxTree tree;
    const std::vector<Case> cases = {
        {"runs to its end", [this] { Driver().Advance(5.5); }, {"true"}},
        {"closed early",
         [this] {
             // Closed before the reward is earned; the half second that follows leaves time for a
             // false that must not come.
             Stage().CloseTop();
             Driver().Advance(0.5);
         },
         {}},
        // The facade's reload comes first, then the callback, then the analytics event.
        {"fails to show", [this] { Driver().Advance(0.2); }, {"false, reloaded, not yet reported"}},
    };
    for (const Case& c : cases) {
        Restart();
        tree = StartMax();
        // The case is picked by its name, so renaming it in the table also means changing this
        // text, or its show would no longer be made to fail.
        const bool failing = std::string(c.Name) == "fails to show";
        if (failing) {
            Sandbox().FailNextShow(AdKind::Rewarded);
            Runtime().GetTime().SetTimeScale(0);
        }
        std::vector<std::string> heard;
        ASSERT_TRUE(tree.Max->isRewardedLoaded()) << c.Name;
        tree.Max->ShowRewardedAd([&](bool rewarded) {
            if (rewarded) {
                heard.push_back("true");
                return;
            }
            // The state is read inside the callback, because afterwards both the reload and the
            // event have happened and their order is lost. A time scale of 1 stands for the
            // reload; a callback that ran before it would add "false, not yet reported" instead.
            const std::vector<std::string> events = Events();
            const bool reported =
                std::find(events.begin(), events.end(), "MAX_Rewarded_Error") != events.end();
            heard.push_back(std::string("false") + (TimeScale() == 1 ? ", reloaded" : "") +
                            (reported ? "" : ", not yet reported"));
        });
        c.Act();
        EXPECT_EQ(heard, c.Heard) << c.Name;
        EXPECT_EQ(Stage().ShowingCount(), 0u) << c.Name;
    }

    // With no ad loaded the new callback is kept, and nothing is shown or called.
    Sandbox().ForceNextLoad(AdKind::Rewarded, LoadOutcome::NoFill());
    tree.Facade->LoadAd();
    Driver().Advance(2.5);
    ASSERT_FALSE(tree.Max->isRewardedLoaded());
    int later = 0;
    tree.Max->ShowRewardedAd([&later](bool) { ++later; });
    Driver().Advance(0.5);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(Stage().ShowingCount(), 0u);
    // Called by hand to prove that the stored callback is the one just passed and not that of the
    // last case: the count goes from 0 to 1.
    tree.Max->rewardCallback(true);
    EXPECT_EQ(later, 1);
}

TEST_F(MaxFullScreenTest, AnEventThatArrivesAfterTheAdapterIsGoneDoesNothing) {
    MaxTree tree = StartMax();
    tree.Max->ShowInterstitialAd();
    Driver().Step();
    // Takes the shown event away, so that the list checked at the end holds only what came after
    // it.
    TakeEvents();
    Engine::Destroy(tree.Max->GetGameObject());
    // The step comes before the close, so the adapter is already gone when the SDK reports it. The
    // ad itself stays on the stage.
    Driver().Step();
    Stage().CloseTop();
    Driver().Advance(2);
    EXPECT_THAT(Events(), Not(Contains("MAX_Inter_End")));
    // A handler that still reached for the destroyed adapter could also show up as a logged error,
    // so the log is checked besides the events.
    EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace AdsTests
