/*
 * Makes every sandbox network refuse banners, then checks the chain that follows: which ad units
 * are tried, in what order and size, and which event ends it. StartWithoutBanners sets the
 * refusals before a test asks the facade for a banner. A test notes Drawn() beforehand and later
 * passes it to ViewsDrawn, which turns the presenter's history from that point into readable
 * lines. Later steps let one network fill and compare what is on screen.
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

class BannerChainTest : public NetworksFixture {
protected:
    // "network unit WIDTHxHEIGHT" of every banner view drawn since the presenter had shown
    // `since` overlays, in order.
    std::vector<std::string> ViewsDrawn(size_t since) {
        std::vector<std::string> views;
        const auto& history = Driver().Presenter().History();
        for (size_t i = since; i < history.size(); ++i) {
            const auto& shown = history[i];
            if (shown.Content.Kind != Engine::OverlayKind::Banner) {
                continue;
            }
            // A missing field reads as an empty string or 0. LevelPlay's lines have an empty unit,
            // which leaves two spaces, as in "levelplay  320x50".
            const auto& details = shown.Content.Details;
            std::string view = details.value("network", std::string()) + " " +
                               details.value("unit", std::string()) + " " +
                               std::to_string(details.value("width", 0)) + "x" +
                               std::to_string(details.value("height", 0));
            // A view drawn several times in a row counts once: A, A, B gives A, B. One that
            // returns after another view is listed again.
            if (views.empty() || views.back() != view) {
                views.push_back(view);
            }
        }
        return views;
    }
    size_t Drawn() { return Driver().Presenter().History().size(); }
    // Starts with banners that never fill, on whatever device the test restarted on.
    SandboxAdsTree StartWithoutBanners() {
        SandboxAdsTree tree = StartSandboxAds([this](SandboxAdsTree& t) {
            // The broad setting comes first because it writes the banner and mrec fills too;
            // placed after the loop it would turn the zeros back to 1.
            SetEveryFill(1);
            for (const char* network : {"admob", "levelplay", "max"}) {
                SetPolicy(network, "banner", "fill", 0);
                SetPolicy(network, "mrec", "fill", 0);
            }
            t.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
        });
        return tree;
    }
};

TEST_F(BannerChainTest, ABannerThatNeverFillsGoesDownTheWholeChainOnPhoneAndTablet) {
    struct Case {
        bool Tablet;
        std::vector<std::string> Views;
    };
    const std::vector<Case> cases = {
        {false,
         {"admob test-BannerID 320x50", "admob test-LowBanner 320x50", "levelplay  320x50",
          "max test-AppLovinBannerID 320x50"}},
        {true,
         {"admob test-BannerID 468x90", "admob test-LowBanner 468x90", "levelplay  468x90",
          "max test-AppLovinBannerID 468x50"}},
    };
    for (const Case& c : cases) {
        // The tablet case has to stay last: RestartOnTablet sets a flag that nothing in the
        // fixture resets, so a phone case after it would run on the tablet.
        if (c.Tablet) {
            RestartOnTablet();
        } else {
            Restart();
        }
        SandboxAdsTree tree = StartWithoutBanners();
        const size_t before = Drawn();
        tree.Facade->ShowBanner();
        // Four links at 0.5 s a load need about 2 s, so the chain has ended within these 3 s.
        Driver().Advance(3);
        EXPECT_EQ(ViewsDrawn(before), c.Views) << (c.Tablet ? "tablet" : "phone");
        EXPECT_THAT(ViewsOnScreen(), IsEmpty());
        EXPECT_THAT(Events(), Contains("Banner_Failed"));
        // The last link keeps its hidden view; AdMob's are gone.
        for (const auto& view : Stage().Views()) {
            EXPECT_EQ(view.Network, "max");
            EXPECT_FALSE(view.OnScreen());
        }
    }
}

TEST_F(BannerChainTest, TheChainEndsWithBannerFailedAndTheFirstNetworkThatFillsHidesTheOthers) {
    SandboxAdsTree tree = StartWithoutBanners();
    tree.Facade->ShowBanner();
    Driver().Advance(6);
    EXPECT_THAT(Events(), Contains("Banner_Failed"));
    // The first request left Banner_Failed in the records; without this the Not(Contains) check
    // below would find it.
    Driver().TraceRecords().Clear();

    // LevelPlay fills this time: its banner is the one on screen.
    SetPolicy("levelplay", "banner", "fill", 1);
    tree.Facade->ShowBanner();
    Driver().Advance(6);
    EXPECT_THAT(ViewsOnScreen(), ElementsAre("levelplay.banner 320x50"));
    EXPECT_THAT(Events(), Contains("ad_impression_IS_Banner"));
    EXPECT_THAT(Events(), Not(Contains("Banner_Failed")));

    // Then AdMob fills: the LevelPlay banner goes.
    SetPolicy("admob", "banner", "fill", 1);
    tree.Facade->ShowBanner();
    Driver().Advance(3);
    EXPECT_THAT(ViewsOnScreen(), ElementsAre("admob.banner 320x50"));
}

TEST_F(BannerChainTest, TheNativeBannerGoesFromAdMobToTheMaxMrecAndEndsWithNBannerFailed) {
    SandboxAdsTree tree = StartWithoutBanners();
    const size_t before = Drawn();
    tree.Facade->ShowNativeAd();
    Driver().Advance(6);
    // LevelPlay has no link in this chain: after AdMob's two units comes MAX.
    EXPECT_EQ(ViewsDrawn(before),
              (std::vector<std::string>{"admob test-NativeBanner 300x250",
                                        "admob test-LowNativeBanner 300x250",
                                        "max test-AppLovinNativeBannerID 300x250"}));
    EXPECT_THAT(Events(), Contains("N_Banner_Failed"));
    EXPECT_FALSE(tree.Max->NativeState);

    // The native banner is of the mrec kind, so this fill, not "banner", lets MAX answer.
    // NativeState then turns true, where the failed round left it false.
    SetPolicy("max", "mrec", "fill", 1);
    Driver().TraceRecords().Clear();
    tree.Facade->ShowNativeAd();
    Driver().Advance(6);
    EXPECT_THAT(ViewsOnScreen(), ElementsAre("max.mrec 300x250"));
    EXPECT_THAT(Events(), Contains("ad_impression_MAX_N_Banner"));
    EXPECT_TRUE(tree.Max->NativeState);
}

}  // namespace
}  // namespace AdsTests
