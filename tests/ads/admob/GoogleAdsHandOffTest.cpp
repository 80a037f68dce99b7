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
        {"an interstitial's close after the next load destroyed it",
         [this](AdmobTree& t) {
             t.Admob->ShowInterstitialAd();
             Driver().Step();
             JustBeforeTheAnswer(0, [this, &t] {
                 Kept.push_back(t.Admob->interstitialAd);
                 t.Admob->LoadInterstitialAd();
             });
             Stage().CloseTop();
         },
         {},
         {"ADMOB_Inter_Shown"}},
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

}  // namespace
}  // namespace AdsTests
