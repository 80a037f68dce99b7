/*
 * Presses the test panel's buttons and checks what each one causes, mostly with the real adapters
 * over the sandbox networks. A press goes through the panel's script to the facade, an adapter, a
 * link or the stored purchase flag, and comes back as text records of ad calls, events, prefs and
 * opened addresses. The usual order is to start the networks with a fill of 1 or 0, open the
 * panel, press, advance the clock and take the records, which also clears them. The last tests
 * leave out managers, the facade's start or the native screen, and look for log lines instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/links/StoreLinks.h"
#include "engine/ui/Image.h"
#include "tests/ads/testpanel/TestPanelFixture.h"

namespace AdsTests {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

class TestAdsScriptTest : public TestPanelFixture {
protected:
    // Compared as a whole record, so it must match the logged line exactly, level prefix included.
    // If the wording drifted, the checks that no reward was granted would pass without testing
    // anything.
    static constexpr const char* RewardGranted = "log info: Reward Granted";

    // A launch whose networks fill every kind (or none), with real store and privacy addresses.
    SandboxAdsTree StartAds(double fill) {
        // Runs after the tree is built and before the start sequence, so the first loads already
        // meet this fill and the facade starts with the banner type and addresses in place.
        return StartSandboxAds([this, fill](SandboxAdsTree& tree) {
            SetEveryFill(fill);
            tree.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
            // The forwarding test builds its expected store address from this same name, so the
            // two must change together.
            tree.Loader->adsConfigAndroid->PackageName = "com.glimmo.encore";
            tree.Loader->adsConfigAndroid->PrivacyPolicy = "https://glimmo.example/privacy";
        });
    }

    // Copies the records before clearing the trace, so each call returns what came since the last
    // take or clear, and a second call straight after it returns nothing.
    std::vector<std::string> TakeRecords() {
        std::vector<std::string> records = Records();
        Driver().TraceRecords().Clear();
        return records;
    }
    // Returns lines of exactly this level, in log order; asking for warnings does not include
    // errors.
    std::vector<std::string> LogLines(Engine::LogLevel level) {
        std::vector<std::string> lines;
        for (const auto& line : Driver().Log().Lines()) {
            if (line.Level == level) {
                lines.push_back(line.Text);
            }
        }
        return lines;
    }

    // What one press must cause: records in the same frame, and records once its ad (if any)
    // has run to its end.
    struct Forwarding {
        // Names the button to press and labels each failed expectation of the row.
        std::string Operation;
        // Only the listed records are required; others may appear beside them, in whatever order.
        std::vector<std::string> Now;
        // Left empty, it is met by whatever was recorded, but the row still forbids a granted
        // reward.
        std::vector<std::string> Later = {};
    };
    // Presses each row's button in turn, letting every ad run out between rows.
    void ExpectForwarding(Engine::GameObject& panel, const std::vector<Forwarding>& rows) {
        for (const Forwarding& row : rows) {
            // Trace and log are emptied for each row, so a record or warning left by an earlier
            // button cannot count for this one.
            Driver().TraceRecords().Clear();
            Driver().Log().Clear();
            Press(panel, row.Operation);
            EXPECT_THAT(TakeRecords(), IsSupersetOf(row.Now)) << row.Operation;
            // Lets the ad run out. The take above has already emptied the trace, so a reward
            // reported during this time lands in the second list.
            Driver().Advance(20);
            const std::vector<std::string> later = TakeRecords();
            EXPECT_THAT(later, IsSupersetOf(row.Later)) << row.Operation;
            // Only the facade's rewarded request carries the panel's action; the adapters' own
            // shows had no callback and report nothing.
            if (std::find(row.Later.begin(), row.Later.end(), RewardGranted) == row.Later.end()) {
                // For "ShowAdmobRewardedVideo" the network's OnUserEarnedReward record is
                // required, while the panel's own reward line must be absent.
                EXPECT_THAT(later, Not(Contains(RewardGranted))) << row.Operation;
            }
            // The log has not been cleared since before the press, so a warning raised while the
            // ad ran fails the row as well.
            EXPECT_THAT(LogLines(Engine::LogLevel::Warning), testing::IsEmpty()) << row.Operation;
            EXPECT_THAT(LogLines(Engine::LogLevel::Error), testing::IsEmpty()) << row.Operation;
            // An ad still up could get in the way of the next row's show. The extra time lets
            // whatever follows the close happen before the next press.
            CloseEveryAd();
            Driver().Advance(2);
        }
    }
};

TEST_F(TestAdsScriptTest, EachButtonForwardsItsOneCallWhenTheNetworksHaveAds) {
    StartAds(1);
    Engine::GameObject& panel = OpenPanel();
    // "RateUs" and "MoreGames" both expect this address.
    const std::string store = "url " + OrbAds::StoreDetailsPage("com.glimmo.encore");
    // In this order, in one session: a hide follows its show, a revert its removal, and the
    // native screen (which takes banners away) comes last.
    ExpectForwarding(
        panel,
        {
            {"ShowAds",
             {"prefs FirstAdMiss=1", "ad admob.interstitial.Show"},
             {"event ADMOB_Inter_Shown"}},
            {"ShowRewardedAds",
             {"ad admob.rewardedInterstitial.Show"},
             {"ad admob.rewardedInterstitial.OnUserEarnedReward", RewardGranted}},
            {"ShowAppOpen", {"ad admob.appOpen.Show"}, {"event ad_impression_ADMOB_AppOpen"}},
            {"RemoveAds",
             {"prefs RemoveAds=1", "ad admob.banner.Destroy", "ad max.banner.DestroyBanner",
              "ad levelplay.banner.DestroyBanner"}},
            {"RevertRemoveAds", {"prefs RemoveAds=0"}},
            {"RemoveAllAds", {"prefs RemoveAds=1", "ad max.banner.DestroyBanner"}},
            {"RevertRemoveAllAds", {"prefs RemoveAds=0"}},
            {"RateUs", {store}},
            {"MoreGames", {store}},
            {"OpenPolicy", {"url https://glimmo.example/privacy"}},

            {"ShowAdmobBanner", {"ad admob.banner.CreateBannerView", "ad admob.banner.LoadAd"}},
            {"HideAdmobBanner", {"ad admob.banner.Hide"}},
            {"ShowAdmobInterstitial", {"ad admob.interstitial.Show"}},
            {"ShowAdmobRewardedVideo",
             {"ad admob.rewarded.Show"},
             {"ad admob.rewarded.OnUserEarnedReward"}},
            {"ShowAdmobRewardedInterstitial",
             {"ad admob.rewardedInterstitial.Show"},
             {"ad admob.rewardedInterstitial.OnUserEarnedReward"}},
            {"ShowAdmobNativeBanner", {"ad admob.mrec.CreateBannerView", "ad admob.mrec.LoadAd"}},
            {"HideAdmobNativeBanner", {"ad admob.mrec.Hide"}},
            {"ShowAdmobAppOpen", {"ad admob.appOpen.Show"}},

            {"ShowLevelPlayBanner", {"ad levelplay.banner.LoadBanner"}},
            {"HideLevelPlayBanner", {"ad levelplay.banner.DestroyBanner"}},
            {"ShowLevelPlayInterstitial", {"ad levelplay.interstitial.ShowInterstitial"}},
            {"ShowLevelPlayRewardedVideo",
             {"ad levelplay.rewarded.ShowRewardedVideo"},
             {"ad levelplay.rewarded.OnRewardedVideoAdRewarded"}},

            {"ShowMAXBanner", {"ad max.banner.CreateBanner", "ad max.banner.ShowBanner"}},
            {"HideMAXBanner", {"ad max.banner.HideBanner"}},
            {"ShowMAXInterstitial", {"ad max.interstitial.ShowInterstitial"}},
            {"ShowMAXRewardedVideo",
             {"ad max.rewarded.ShowRewardedAd"},
             {"ad max.rewarded.OnAdReceivedRewardEvent"}},
            {"ShowMAXNativeBanner", {"ad max.mrec.CreateMRec", "ad max.mrec.ShowMRec"}},
            {"HideMAXNativeBanner", {"ad max.mrec.HideMRec"}},
            {"ShowMAXAppOpen", {"ad max.appOpen.ShowAppOpenAd"}},

            {"NativeState", {"ad admob.mrec.CreateBannerView"}},
        });
    // "NativeState" was the last row and was pressed once, so the native screen is still on.
    EXPECT_EQ(Script(panel).NativeButton->GetColor(), OrbAds::TestAdsScript::NativeOnColor);
}

TEST_F(TestAdsScriptTest, EachLoadButtonAsksItsNetworkForAnAd) {
    // Nothing fills, so no adapter already holds what a load would ask for.
    StartAds(0);
    Engine::GameObject& panel = OpenPanel();
    // These rows have no later records, so what remains to check after the wait is that a load
    // which fills nothing causes no reward, warning or error.
    ExpectForwarding(
        panel, {
                   {"LoadAdmobInterstitial", {"ad admob.interstitial.LoadInterstitialAd"}},
                   {"LoadAdmobRewardedVideo", {"ad admob.rewarded.LoadRewardedAd"}},
                   {"LoadAdmobRewardedInterstitial",
                    {"ad admob.rewardedInterstitial.LoadRewardedInterstitialAd"}},
                   {"LoadAdmobAppOpen", {"ad admob.appOpen.LoadAppOpenAd"}},
                   {"LoadLevelPlayInterstitial", {"ad levelplay.interstitial.LoadInterstitial"}},
                   {"LoadLevelPlayRewardedVideo", {"ad levelplay.rewarded.LoadRewardedVideo"}},
                   {"LoadMAXnterstitial", {"ad max.interstitial.LoadInterstitial"}},
                   {"LoadMAXRewardedVideo", {"ad max.rewarded.LoadRewardedAd"}},
                   {"LoadMAXAppOpen", {"ad max.appOpen.LoadAppOpenAd"}},
               });
}

TEST_F(TestAdsScriptTest, ARevertWithinTheSecondAfterARemovalBringsTheBannerBack) {
    // The pass without a revert is the control: it shows that the banner returns because of the
    // revert and not merely because time went by.
    for (bool revert : {true, false}) {
        Restart();
        // Copied in again after the restart, since OpenPanel needs the template in each pass.
        CopyGameContent("templates/AdsTestPanel.template.json");
        StartAds(1);
        Engine::GameObject& panel = OpenPanel();
        Press(panel, "RemoveAds");
        // Puts the revert at 0.5 seconds, inside the second after the removal. The advance of 1
        // below then takes the clock to 1.5, past its end.
        Driver().Advance(0.5);
        if (revert) {
            Press(panel, "RevertRemoveAds");
        }
        // Cleared after the revert, so a banner view recorded below was created during the
        // following second and not by the press itself.
        Driver().TraceRecords().Clear();
        Driver().Advance(1);
        const std::vector<std::string> records = TakeRecords();
        if (revert) {
            EXPECT_THAT(records, Contains("ad admob.banner.CreateBannerView"));
            EXPECT_EQ(Prefs().GetInt("RemoveAds"), 0);
        } else {
            EXPECT_THAT(records, Not(Contains("ad admob.banner.CreateBannerView")));
            EXPECT_EQ(Prefs().GetInt("RemoveAds"), 1);
        }
    }
}

TEST_F(TestAdsScriptTest, ARewardedRequestWithNothingReadyFailsWithoutAReward) {
    StartAds(0);
    Engine::GameObject& panel = OpenPanel();
    Press(panel, "ShowRewardedAds");
    // As long as the wait that lets a filled ad run out, so a reward that came late would still be
    // caught.
    Driver().Advance(20);
    const std::vector<std::string> records = TakeRecords();
    EXPECT_THAT(records, Contains("event Rewarded_Failed"));
    EXPECT_THAT(records, Not(Contains(RewardGranted)));
}

TEST_F(TestAdsScriptTest, TheNativeScreenGoesOnGreenAndOffRedAndTheBannerComesBack) {
    SandboxAdsTree tree = StartAds(1);
    Engine::GameObject& panel = OpenPanel();
    OrbAds::TestAdsScript& script = Script(panel);
    ASSERT_TRUE(script.NativeAdsController);
    ASSERT_EQ(script.NativeButton->GetColor(), OrbAds::TestAdsScript::NativeOffColor);

    Press(panel, "NativeState");
    EXPECT_TRUE(script.NativeAdsController->ActiveSelf());
    // The literal green pins the constant: a different NativeOnColor would fail here, while a test
    // that compares with the constant would still pass.
    EXPECT_EQ(script.NativeButton->GetColor(), (Engine::Color{0, 1, 0, 1}));
    // The press that hides the banner also lowers this flag, and the second press must raise it
    // again.
    EXPECT_FALSE(tree.Native->CanShowBanner);
    EXPECT_THAT(TakeRecords(),
                IsSupersetOf({"ad admob.banner.Hide", "ad admob.mrec.CreateBannerView"}));

    Driver().Advance(2);
    // Drops what the open native screen recorded in the meantime, so the records checked below
    // belong to the second press.
    Driver().TraceRecords().Clear();
    Press(panel, "NativeState");
    EXPECT_FALSE(script.NativeAdsController->ActiveSelf());
    EXPECT_EQ(script.NativeButton->GetColor(), (Engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(tree.Native->CanShowBanner);
    EXPECT_THAT(TakeRecords(),
                IsSupersetOf({"ad admob.banner.CreateBannerView", "ad admob.mrec.Hide"}));
}

// Without an ads tree each button warns once, naming its operation, and the game goes on.
TEST_F(TestAdsScriptTest, WithoutTheManagersEachButtonWarnsAndDoesNothingElse) {
    Engine::GameObject& panel = OpenPanel();
    // A sample that spans the facade, the privacy link and the three networks, with both shows and
    // loads among them.
    for (const char* operation :
         {"ShowAds", "ShowRewardedAds", "RemoveAds", "OpenPolicy", "ShowAdmobBanner",
          "LoadAdmobAppOpen", "ShowLevelPlayBanner", "LoadLevelPlayRewardedVideo",
          "ShowMAXInterstitial", "LoadMAXnterstitial"}) {
        Driver().Log().Clear();
        Driver().TraceRecords().Clear();
        EXPECT_NO_THROW(Press(panel, operation));
        const std::vector<std::string> warnings = LogLines(Engine::LogLevel::Warning);
        // Fatal, because warnings[0] is read next. A second warning for the same press fails too.
        ASSERT_EQ(warnings.size(), 1u) << operation;
        EXPECT_THAT(warnings[0], HasSubstr(std::string("TestAdsScript.") + operation + ":"));
        EXPECT_THAT(LogLines(Engine::LogLevel::Error), testing::IsEmpty()) << operation;
        // "RemoveAds" is among the operations, so this also shows that a removal without the
        // facade stores nothing, whereas the revert after the loop does write the flag.
        EXPECT_THAT(Driver().TraceRecords().OfKind("prefs"), testing::IsEmpty()) << operation;
    }
    // The purchase flag needs no manager.
    Press(panel, "RevertRemoveAds");
    // Tells a stored 0 from a key that was never written, which the value alone could not prove.
    EXPECT_TRUE(Prefs().HasKey("RemoveAds"));
    EXPECT_EQ(Prefs().GetInt("RemoveAds"), 0);
}

// A tree whose facade has not started yet holds no adapters: the call raises, the panel logs it.
TEST_F(TestAdsScriptTest, AManagerThatFailsIsLoggedAndTheButtonReturns) {
    BuildSandboxAdsTree();
    // The script sits on a bare object and is called directly, so neither the template nor a
    // button binding takes part.
    auto& script = Engine::CreateGameObject("Panel").AddComponent<OrbAds::TestAdsScript>();
    EXPECT_NO_THROW(script.RemoveAds());
    const std::vector<std::string> errors = LogLines(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The prefix tells which operation failed, and the text checked after it tells why.
    EXPECT_THAT(errors[0], HasSubstr("TestAdsScript.RemoveAds: "));
    EXPECT_THAT(errors[0], HasSubstr("missing"));
}

TEST_F(TestAdsScriptTest, NativeStateWithoutItsObjectsLogsAndDoesWhatItCan) {
    StartAds(1);
    auto& object = Engine::CreateGameObject("Panel");
    // Added without the template, so its native screen and button image are unset; the test later
    // supplies only the screen.
    auto& script = object.AddComponent<OrbAds::TestAdsScript>();

    script.NativeState();
    EXPECT_THAT(LogLines(Engine::LogLevel::Warning),
                Contains(HasSubstr("TestAdsScript.NativeState: no native screen")));

    Driver().Log().Clear();
    auto& screen = Engine::CreateGameObject("NativeScreen");
    // Switched off before the controller is added, so that the NativeState call below is what
    // turns the screen on.
    screen.SetActive(false);
    screen.AddComponent<OrbAds::NativeAdsController>();
    // With a screen but no button image, the call must still switch the screen on and only warn
    // that the colour has nowhere to go.
    script.NativeAdsController = screen;
    script.NativeState();
    EXPECT_TRUE(screen.ActiveSelf());
    EXPECT_THAT(LogLines(Engine::LogLevel::Warning),
                Contains(HasSubstr("TestAdsScript.NativeState: no button image")));
    EXPECT_THAT(LogLines(Engine::LogLevel::Error), testing::IsEmpty());
}

}  // namespace
}  // namespace AdsTests
