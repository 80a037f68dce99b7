/*
 * Checks the facade from its start sequence to the preload passes that follow, along with its
 * settings from content and its calls by message name. The tests move a headless clock forward and
 * compare the journal of scripted network calls. TakeNetworkCalls empties that journal, so an
 * assertion sees the calls made since the last take. StartAds runs the whole start sequence and
 * clears the journal; the first test builds the tree by hand instead, because it has to stop
 * halfway through that sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/consent/GDPRManager.h"
#include "engine/content/Template.h"
#include "engine/device/PlatformServices.h"
#include "engine/object/Messages.h"
#include "tests/ads/facade/FacadeFixture.h"

namespace AdsTests {
namespace {

using Calls = std::vector<std::string>;
using AdsManager = OrbAds::AdsManager;

// Compared as a whole list, so the order counts as well: AdMob, then LevelPlay, then MAX. It holds
// when nothing is ready yet, ads are not removed and the device has the memory for MAX. LevelPlay
// has no app-open entry.
const Calls FullPreloadPass = {"admob.LoadInterstitialAd",   "admob.LoadRewardedInterstitialAd",
                               "admob.LoadRewardedAd",       "admob.LoadAppOpenAd",
                               "levelplay.LoadInterstitial", "levelplay.LoadRewarded",
                               "max.LoadInterstitial",       "max.LoadRewardedAd",
                               "max.LoadAppOpenAd"};

class AdsManagerStartTest : public FacadeFixture {};

TEST_F(AdsManagerStartTest, StepsAfterConsentWaitUntilConsentHasSettled) {
    // Attached before the tree is built, so the held service is already in place when the start
    // sequence asks for consent.
    Consent = std::make_shared<HeldConsent>();
    Sdks::Attach<Sdks::ConsentSdk>(Runtime(), Consent);
    Prefs().SetInt("EnableAds", 1);  // left from the last launch
    AdsTree tree = BuildAdsTree();
    tree.Facade->Banner = AdsManager::BannerType::SmallBanner;
    // With app-open ads ready on both networks, the empty journal further down shows that the wait
    // for consent holds them back and not a missing ad.
    tree.Admob->Script.AppOpenReady = true;
    tree.Max->Script.AppOpenReady = true;

    Driver().Step();
    // One frame is enough for the screen setting, the reset of the stored flag and the memory
    // figures. Consent is not asked for until later in the sequence.
    EXPECT_TRUE(Runtime().Services().KeepScreenAwake());
    EXPECT_EQ(Prefs().GetInt("EnableAds"), 0);
    EXPECT_EQ(tree.Facade->deviceMem, 4096);
    EXPECT_EQ(tree.Facade->deviceMemNeeded, 1500);
    EXPECT_FALSE(Consent->Asked());

    Driver().Advance(1.1);
    ASSERT_TRUE(Consent->Asked());
    // Consent holds the game's time: no banner, no app-open ad while the service takes its time
    // (short of its time-out), and an app-open request finds "EnableAds" still 0.
    Driver().Advance(OrbAds::GDPRManager::UpdateTimeOutSeconds - 1);
    EXPECT_EQ(TimeScale(), 0.0f);
    tree.Facade->ShowAppOpenAd();
    EXPECT_EQ(TakeNetworkCalls(), Calls{});

    Consent->Answer();
    // These two frames count towards the banner's 3 s. At 60 frames a second they use 2/60, about
    // 0.033 s, so the wait measured below is about 2.967 s.
    Driver().StepFrames(2);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(TakeNetworkCalls(), (Calls{"admob.InitializeAdmob", "admob.InitializeAppOpen",
                                         "max.Init", "levelplay.Init"}));

    // Then, in game time: 3 s to the banner, 1 s to enabling app-open ads, 3 s to loading one
    // and 2 s to showing it.
    EXPECT_NEAR(SecondsUntilCalled("admob.ShowBanner"), 3.0 - 2.0 / 60, 0.05);
    // Each wait starts where the one before it ended, so the steps add up: 3 + 1 + 3 + 2 = 9 s
    // from consent to the app-open ad. The 10 s that StartAds advances after the answer cover
    // this.
    EXPECT_EQ(Prefs().GetInt("EnableAds"), 0);
    EXPECT_NEAR(SecondsUntil([this] { return Prefs().GetInt("EnableAds") == 1; }), 1.0, 0.05);
    // SecondsUntilCalled empties the journal on each frame it checks, so other calls made during
    // the wait are dropped and not reported here.
    EXPECT_NEAR(SecondsUntilCalled("admob.LoadAppOpenAd"), 3.0, 0.05);
    EXPECT_NEAR(SecondsUntilCalled("admob.ShowAppOpenAd"), 2.0, 0.05);
    // Its impression once it is on screen.
    EXPECT_EQ(CountOf(Events(), "ad_impression_ADMOB_AppOpen"), 0);
    tree.Facade->AppOpenShown('A');
    EXPECT_EQ(CountOf(Events(), "ad_impression_ADMOB_AppOpen"), 1);
    // A further 10 s with an empty journal shows that the sequence ran once and does not repeat
    // its load or show.
    Driver().Advance(10);
    EXPECT_EQ(TakeNetworkCalls(), Calls{});
}

TEST_F(AdsManagerStartTest, TheFacadeOutlivesSceneChanges) {
    AdsTree tree = StartAds();
    // The scene holds no objects, so the facade found after the change can only be the one built
    // before it.
    Content.Write("scenes/Empty.scene.json", R"({"name": "Empty", "objects": []})");
    ASSERT_TRUE(Driver().LoadScene("Empty"));
    Driver().StepFrames(3);
    EXPECT_EQ(AdsManager::Instance().Get(), tree.Facade);
}

TEST_F(AdsManagerStartTest, MemoryTierDecidesWhetherMaxIsLoaded) {
    struct Case {
        int DeviceMB;
        AdsManager::Ram Tier;
        int Needed;
        bool HaveMemory;
    };
    // The needed amount is a fixed figure for each tier and not the number in its name: RAM_2048
    // asks for 2500, so a 2048 MB device falls short. The comparison includes the limit: 1499
    // fails against 1500 and 1500 passes. None needs 0.
    const Case cases[] = {
        {2048, AdsManager::Ram::RAM_2048, 2500, false},
        {2048, AdsManager::Ram::None, 0, true},
        {1499, AdsManager::Ram::RAM_1024, 1500, false},
        {1500, AdsManager::Ram::RAM_1024, 1500, true},
        {3500, AdsManager::Ram::RAM_3072, 3500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.DeviceMB) + " MB, tier " + std::to_string(c.Needed));
        // The amount of memory comes from a device file that is written while the engine is
        // configured, so a new amount takes a new run.
        RestartOnDevice(c.DeviceMB);
        // The tier is set in the callback, before the start sequence works out deviceMemNeeded
        // from it.
        AdsTree tree = StartAds([&c](AdsTree& t) { t.Facade->Memory = c.Tier; });
        EXPECT_EQ(tree.Facade->deviceMem, c.DeviceMB);
        EXPECT_EQ(tree.Facade->deviceMemNeeded, c.Needed);
        EXPECT_EQ(tree.Facade->HaveMemory(), c.HaveMemory);

        // StartAds has emptied the journal, so the loads counted below come from the pass that
        // Init brings on. It runs a second later, which 1.1 s covers.
        tree.Facade->Init();
        Driver().Advance(1.1);
        const Calls calls = TakeNetworkCalls();
        // The MAX adapter keeps itself off below the tier; the facade never asks it to load.
        EXPECT_EQ(CountOf(calls, "max.LoadInterstitial"), c.HaveMemory ? 1 : 0);
        EXPECT_EQ(CountOf(calls, "max.LoadRewardedAd"), c.HaveMemory ? 1 : 0);
        EXPECT_EQ(CountOf(calls, "max.LoadAppOpenAd"), c.HaveMemory ? 1 : 0);
        // AdMob loads on all of these devices, so a missing MAX load is due to the tier and not to
        // a pass that never ran.
        EXPECT_EQ(CountOf(calls, "admob.LoadInterstitialAd"), 1);
    }
}

TEST_F(AdsManagerStartTest, PreloadPassLoadsWhatIsNotReady) {
    AdsTree tree = StartAds();
    tree.Facade->LoadAd();
    Driver().Advance(1.1);
    EXPECT_EQ(TakeNetworkCalls(), FullPreloadPass);

    for (NetworkScript* script :
         {&tree.Admob->Script, &tree.LevelPlay->Script, &tree.Max->Script}) {
        script->InterstitialReady = true;
        script->RewardedReady = true;
        script->AppOpenReady = true;
    }
    // The two AdMob rewarded formats have flags of their own beside the script, and both must be
    // set or the pass would load them again.
    tree.Admob->RewardedLoaded = true;
    tree.Admob->RewardedInterstitialLoaded = true;
    // Set to false to show that a pass allows app-open ads again even when it finds nothing to
    // load.
    tree.Admob->CanShowAppOpen = false;
    tree.Facade->LoadAd();
    Driver().Advance(1.1);
    EXPECT_EQ(TakeNetworkCalls(), Calls{});
    EXPECT_TRUE(tree.Admob->CanShowAppOpen);
}

TEST_F(AdsManagerStartTest, EveryLoadAdReleasesUnusedAssetsAtOnce) {
    AdsTree tree = StartAds();
    Content.Write("templates/Spare.template.json", R"({"name": "Spare"})");
    // A weak pointer, so that the test does not keep the template alive itself. The shared pointer
    // returned by Load ends with this statement, which leaves the cache as the owner.
    std::weak_ptr<Engine::Template> spare =
        Runtime().GetResources().Load<Engine::Template>("Spare");
    ASSERT_FALSE(spare.expired());  // the cache keeps it until memory is cleared
    tree.Facade->LoadAd();
    // No time has passed since the call, so the release happens inside LoadAd and does not wait
    // for the delayed pass.
    EXPECT_TRUE(spare.expired());
}

TEST_F(AdsManagerStartTest, PreloadPassKeepsLoadingRewardedAdsWhenAdsAreRemoved) {
    AdsTree tree = StartAds();
    Prefs().SetInt("RemoveAds", 1);
    tree.Facade->LoadAd();
    Driver().Advance(1.1);
    // Removing ads drops the interstitial and app-open loads from the pass. The four rewarded
    // loads stay, in their usual order.
    EXPECT_EQ(TakeNetworkCalls(), (Calls{"admob.LoadRewardedInterstitialAd", "admob.LoadRewardedAd",
                                         "levelplay.LoadRewarded", "max.LoadRewardedAd"}));
}

TEST_F(AdsManagerStartTest, BurstOfLoadAdEndsInOnePassOneRealSecondAfterTheLast) {
    AdsTree tree = StartAds();
    Runtime().GetTime().SetTimeScale(0);
    tree.Facade->LoadAd();
    EXPECT_EQ(TimeScale(), 1.0f);
    // The calls fall at 0, 0.5, 1.0 and 1.5 s, and each restarts the one-second wait, so the pass
    // is due at 2.5 s. The check at 2.4 s finds nothing and the one at 2.6 s finds a single full
    // pass.
    for (int call = 0; call < 3; ++call) {
        Driver().Advance(0.5);
        tree.Facade->LoadAd();
    }
    // Real time: a time scale of 0 does not hold the pass back.
    Runtime().GetTime().SetTimeScale(0);
    tree.Admob->CanShowAppOpen = false;
    Driver().Advance(0.9);
    EXPECT_EQ(TakeNetworkCalls(), Calls{});
    EXPECT_FALSE(tree.Admob->CanShowAppOpen);
    Driver().Advance(0.2);
    EXPECT_EQ(TakeNetworkCalls(), FullPreloadPass);
    EXPECT_TRUE(tree.Admob->CanShowAppOpen);
    // Three more seconds show that the earlier calls of the burst left no passes of their own
    // behind.
    Driver().Advance(3);
    EXPECT_EQ(TakeNetworkCalls(), Calls{});
}

TEST_F(AdsManagerStartTest, SettingsComeFromContentByName) {
    // Enumeration values are written as their names and a Character as a one-letter string. Both
    // order lists are given in full, so they are read from the content and not built from the
    // order strings.
    Content.Write("templates/Facade.template.json", R"({
        "name": "Facade",
        "components": [{
            "type": "OrbAds.AdsManager",
            "Banner": "LargeBanner", "Position": "Bottom",
            "BannerBehaviourOnHide": "HideBanner", "NativeBehaviourOnHide": "HideNative",
            "Memory": "RAM_3072", "ShowAds50Percent": true, "FirstMissAd": true,
            "Disable": true, "DisableInhouse": true,
            "InterstitalAdsOrder": "MA", "RewardedAdsOrder": "I",
            "interstitialOrder": [{"Character": "M", "orderNumber": 1},
                                  {"Character": "A", "orderNumber": 2}],
            "rewardedOrder": [{"Character": "I", "orderNumber": 1}]
        }]
    })");
    auto original = Runtime().GetResources().Load<Engine::Template>("Facade");
    ASSERT_TRUE(original);
    Engine::GameObject* object = Engine::Instantiate(*original);
    ASSERT_NE(object, nullptr);
    const AdsManager& facade = *object->GetComponent<AdsManager>();

    EXPECT_EQ(facade.Banner, AdsManager::BannerType::LargeBanner);
    EXPECT_EQ(facade.Position, AdsManager::BannerPosition::Bottom);
    EXPECT_EQ(facade.BannerBehaviourOnHide, AdsManager::BannerBehavior::HideBanner);
    EXPECT_EQ(facade.NativeBehaviourOnHide, AdsManager::NativeBehavior::HideNative);
    EXPECT_EQ(facade.Memory, AdsManager::Ram::RAM_3072);
    EXPECT_TRUE(facade.ShowAds50Percent && facade.FirstMissAd && facade.Disable &&
                facade.DisableInhouse);
    EXPECT_EQ(facade.InterstitalAdsOrder, "MA");
    EXPECT_EQ(facade.RewardedAdsOrder, "I");
    // An assertion that stops the test, because the lines after it index into the list.
    ASSERT_EQ(facade.interstitialOrder.size(), 2u);
    EXPECT_EQ(facade.interstitialOrder[1].Character, 'A');
    EXPECT_EQ(facade.interstitialOrder[1].orderNumber, 2);
    ASSERT_EQ(facade.rewardedOrder.size(), 1u);
    EXPECT_EQ(facade.rewardedOrder[0].Character, 'I');
}

TEST_F(AdsManagerStartTest, ButtonsReachTheFacadeByName) {
    AdsTree tree = StartAds();
    tree.Admob->RewardedLoaded = true;
    // The result is the number of receivers that took the message. Sent without an argument, it
    // reaches the form of ShowRewardedAds that takes no action.
    EXPECT_EQ(Engine::SendMessage(*tree.Root, "ShowRewardedAds", std::nullopt, Runtime().GetLog()),
              1);
    EXPECT_EQ(TakeNetworkCalls(), Calls{"admob.ShowRewardedAd"});
    // Here it is enough that one receiver answers to each name. What the calls do is checked by
    // the other tests.
    for (const char* name : {"ShowAds", "ShowAppOpenAd", "ShowBanner", "ShowNativeAd", "RemoveAds",
                             "LoadAd", "RateUs", "MoreGames", "OpenPrivacyPolicy"}) {
        EXPECT_EQ(Engine::SendMessage(*tree.Root, name, std::nullopt, Runtime().GetLog()), 1)
            << name;
    }
}

}  // namespace
}  // namespace AdsTests
