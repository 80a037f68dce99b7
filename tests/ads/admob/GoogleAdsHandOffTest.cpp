#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdks/sandbox/SandboxScheduler.h"
#include "tests/ads/admob/AdmobFixture.h"

namespace AdsTests {
namespace {

using ::testing::IsEmpty;

class GoogleAdsHandOffTest : public AdmobFixture {
protected:
    // `work` reaches the main thread in the frame in which an answer falls due `delay` real
    // seconds from now, just before that answer does: as if the app let the ad go while its
    // answer was already on its way.
    void JustBeforeTheAnswer(double delay, std::function<void()> work) {
        Sdks::SandboxScheduler::For(Runtime()).OnWorker(
            delay, [this, work] { Runtime().MainThread().Post(work); });
    }
    // Someone else may still hold an ad the adapter let go; its answers then still arrive.
    std::vector<std::shared_ptr<void>> Kept;
};

TEST_F(GoogleAdsHandOffTest, AnswersOfAnAdLetGoMeanwhileDoNothing) {
    struct Case {
        const char* Name;
        std::function<void(AdmobTree&)> Act;
        std::vector<std::string> Views;
        std::vector<std::string> Events;
    };
    const std::vector<Case> cases = {
        {"a banner's load failure after the view was destroyed",
         [this](AdmobTree& t) {
             SetPolicy("banner", "fill", 0);
             JustBeforeTheAnswer(1.0, [this, &t] {
                 Kept.push_back(t.Admob->bannerView);
                 t.Admob->DestroyBanner();
             });
             t.Admob->ShowBanner();
         },
         {"test-BannerID"},
         {}},
    };
    for (const Case& c : cases) {
        Restart();
        AdmobTree tree = StartAdmob();
        tree.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
        c.Act(tree);
        Driver().Advance(1.5);
        EXPECT_EQ(UnitsOf("CreateBannerView"), c.Views) << c.Name;
        EXPECT_EQ(Events(), c.Events) << c.Name;
        // Nobody restarted the preload pass.
        EXPECT_THAT(TakeNetworkCalls(), IsEmpty()) << c.Name;
    }
}

// However a reload comes while a full-screen ad is up (the preload pass, a new ad-id document, a
// network's initialisation, a direct load), the ad on screen stays the adapter's until it has
// closed: its close is reported, and only then is its kind loaded again.
TEST_F(GoogleAdsHandOffTest, AnAdOnScreenOutlivesEveryReloadUntilItCloses) {
    struct Case {
        const char* Kind;
        std::function<void(AdmobTree&)> Show;
        std::function<void(AdmobTree&)> Load;
        // After the show.
        std::vector<std::string> Events;
    };
    const std::vector<Case> cases = {
        {"interstitial",
         [](AdmobTree& t) { t.Admob->ShowInterstitialAd(); },
         [](AdmobTree& t) { t.Admob->LoadInterstitialAd(); },
         {"ADMOB_Inter_End"}},
        {"appOpen",
         [](AdmobTree& t) { t.Admob->ShowAppOpenAd(); },
         [](AdmobTree& t) { t.Admob->LoadAppOpenAd(); },
         {"ADMOB_AppOpen_End"}},
        {"rewarded",
         [](AdmobTree& t) { t.Admob->ShowRewardedAd({}); },
         [](AdmobTree& t) { t.Admob->LoadRewardedAd(); },
         {"ADMOB_Rewarded_End"}},
        {"rewardedInterstitial",
         [](AdmobTree& t) { t.Admob->ShowRewardedInterstitialAd({}); },
         [](AdmobTree& t) { t.Admob->LoadRewardedInterstitialAd(); },
         {"ADMOB_Rewarded_End"}},
    };
    const auto recordsOf = [this](const std::string& kind) {
        std::vector<std::string> records;
        for (const std::string& record : AdmobRecords()) {
            if (record.rfind(kind + ".", 0) == 0 && record.find("Show") == std::string::npos &&
                record.find("OnAd") == std::string::npos) {
                records.push_back(record.substr(0, record.find(' ')));
            }
        }
        return records;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        Restart();
        AdmobTree tree = StartAdmob();
        c.Show(tree);
        Driver().Step();
        ASSERT_TRUE(tree.Admob->FullScreenAdUp());
        Forget();

        c.Load(tree);
        tree.Facade->LoadAd();
        Driver().Advance(3);
        EXPECT_THAT(recordsOf(c.Kind), IsEmpty()) << "nothing of its kind destroyed or loaded";
        EXPECT_FALSE(tree.Admob->CanShowAppOpen) << "no app-open ad over it";

        ASSERT_TRUE(Stage().CloseTop());
        Driver().Advance(1.5);
        EXPECT_FALSE(tree.Admob->FullScreenAdUp());
        EXPECT_EQ(Events(), c.Events);
        EXPECT_THAT(recordsOf(c.Kind),
                    testing::Contains(testing::StartsWith(c.Kind + std::string(".Load"))));
        EXPECT_TRUE(tree.Admob->CanShowAppOpen);
    }
}

}  // namespace
}  // namespace AdsTests
