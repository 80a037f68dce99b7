/*
 * Runs the AdMob adapter's banner and native banner over the sandbox network and checks what it
 * asks for, shows and hands on. The tests settle a start sequence under chosen policies, forget
 * what it left behind, then call the adapter and advance the clock. Results are read from three
 * sides: the trace for requests, the stage for views that exist or are on screen, and the journal
 * for calls on the scripted LevelPlay and MAX adapters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ads/admob/AdmobFixture.h"

namespace AdsTests {
namespace {

using Banner = OrbAds::AdsManager::BannerType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ViewsCreated() tells from the trace what was requested, AdmobViews() from the stage what still
// exists, hidden views included. A view that was made and then destroyed counts in the first only.
class GoogleAdsBannerTest : public AdmobFixture {
protected:
    // Started with this banner type and the banner and native views filling or not.
    AdmobTree StartWithBanners(Banner banner, double fill) {
        // These must be in place before the start sequence, which asks for a banner itself. A fill
        // of 0 makes the loads fail and 1 makes them succeed; "mrec" is the kind the native banner
        // loads as.
        return StartAdmob([this, banner, fill](AdmobTree& t) {
            t.Facade->Banner = banner;
            SetPolicy("banner", "fill", fill);
            SetPolicy("mrec", "fill", fill);
        });
    }
    // "unit WIDTHxHEIGHT position" of every view the adapter had made since the trace was
    // cleared.
    std::vector<std::string> ViewsCreated() {
        std::vector<std::string> views;
        for (const Engine::TraceRecord& record : Driver().TraceRecords().OfKind("ad")) {
            if (record.Fields.value("what", std::string()) != "CreateBannerView") {
                continue;
            }
            views.push_back(record.Fields.value("unit", std::string()) + " " +
                            std::to_string(record.Fields.value("width", 0)) + "x" +
                            std::to_string(record.Fields.value("height", 0)) + " " +
                            record.Fields.value("position", std::string()));
        }
        return views;
    }
    size_t AdmobViews() {
        size_t count = 0;
        for (const auto& view : Stage().Views()) {
            count += view.Network == "admob" ? 1 : 0;
        }
        return count;
    }
};

// Two loads of about a second each fail, then a tenth of a second passes before LevelPlay is
// called: the second view is made at about 1, fails at about 2 and is gone at about 2.1. The
// checks sit at 1.05, 2.05 and 2.15, between those moments, so a changed delay in the adapter
// moves them too.
TEST_F(GoogleAdsBannerTest, AFailingBannerTriesTheLowUnitThenHandsOverToLevelPlay) {
    struct Case {
        const char* Name;
        int MemoryMB;
        bool Tablet;
        Banner Type;
        std::vector<std::string> Views;
    };
    // Memory picks the first unit and the screen the size: at 1400 MB the first try already uses
    // the low unit, and the retry asks for that same unit again.
    const std::vector<Case> cases = {
        {"phone",
         4096,
         false,
         Banner::SmallBanner,
         {"test-BannerID 320x50 top", "test-LowBanner 320x50 top"}},
        {"tablet",
         4096,
         true,
         Banner::SmallBanner,
         {"test-BannerID 468x90 top", "test-LowBanner 468x90 top"}},
        {"low-memory phone",
         1400,
         false,
         Banner::SmallBanner,
         {"test-LowBanner 320x50 top", "test-LowBanner 320x50 top"}},
        // The default phone is 731 units wide held sideways; the strip takes 15% of its height.
        {"adaptive",
         4096,
         false,
         Banner::LargeBanner,
         {"test-BannerID 731x62 top", "test-LowBanner 731x62 top"}},
    };
    for (const Case& c : cases) {
        RestartOn(c.MemoryMB, c.Tablet);
        AdmobTree tree = StartWithBanners(c.Type, 0);
        // The start sequence ran into the same fill of 0, so its own requests and hand-over are
        // dropped before counting.
        Forget();
        tree.Admob->ShowBanner();
        Driver().Advance(1.05);
        EXPECT_EQ(UnitsOf("CreateBannerView").size(), 2u) << c.Name;
        Driver().Advance(1.0);
        EXPECT_EQ(ViewsCreated(), c.Views) << c.Name;
        // The second failure hands over a tenth of a second of real time later, even with the
        // game's time stopped.
        Runtime().GetTime().SetTimeScale(0);
        EXPECT_TRUE(tree.Admob->bannerView) << c.Name;
        EXPECT_THAT(TakeNetworkCalls(), IsEmpty()) << c.Name;
        Driver().Advance(0.1);
        EXPECT_FALSE(tree.Admob->bannerView) << c.Name;
        EXPECT_EQ(AdmobViews(), 0u) << c.Name;
        EXPECT_THAT(TakeNetworkCalls(), ElementsAre("levelplay.ShowBanner")) << c.Name;
        EXPECT_THAT(Events(), IsEmpty()) << c.Name;
    }
}

TEST_F(GoogleAdsBannerTest, ALoadedBannerHidesTheOtherNetworksOncePerLoad) {
    AdmobTree tree = StartAdmob([this](AdmobTree& t) {
        t.Facade->Banner = Banner::SmallBanner;
        t.Admob->DebugMode = true;
        SetPolicy("banner", "refresh", 5);
    });
    Forget();
    tree.Admob->ShowBanner();
    Driver().Advance(1.05);
    EXPECT_EQ(Stage().OnScreen("admob").size(), 1u);
    EXPECT_THAT(TakeNetworkCalls(), ElementsAre("max.HideBanner", "levelplay.HideBanner"));
    EXPECT_THAT(Events(), ElementsAre("ad_impression_ADMOB_Banner"));
    EXPECT_THAT(AdapterLog(),
                ElementsAre("Banner ad loaded.",
                            "Banner ad received a paid event. (currency: USD, value: 400"));
    // The view's refresh loads its next ad five seconds later.
    Driver().Advance(6);
    // At 7.05 seconds in all, the first load (about 1), the refresh wait (5) and the second load
    // (about 1) are over, and a third ad is not yet due.
    EXPECT_THAT(Events(), ElementsAre("ad_impression_ADMOB_Banner", "ad_impression_ADMOB_Banner"));
}

// The three views of destroy mode are one for the show before the loop and one for each of its two
// rounds. In hide mode the view from the start sequence serves all three shows, so none is made.
TEST_F(GoogleAdsBannerTest, HideModeBringsTheSameViewBackAndDestroyModeAsksAnew) {
    struct Case {
        OrbAds::AdsManager::BannerBehavior Behaviour;
        size_t ViewsMade;
        bool SameView;
    };
    const std::vector<Case> cases = {
        {OrbAds::AdsManager::BannerBehavior::HideBanner, 0, true},
        {OrbAds::AdsManager::BannerBehavior::DestroyBanner, 3, false},
    };
    for (const Case& c : cases) {
        Restart();
        // The start sequence asked for the banner already.
        AdmobTree tree = StartWithBanners(Banner::SmallBanner, 1);
        tree.Facade->BannerBehaviourOnHide = c.Behaviour;
        // Holding the first view keeps its memory in use, so a new view cannot get the same
        // address and pass for it in the comparison below.
        const std::shared_ptr<Sdks::AdMob::BannerView> first = tree.Admob->bannerView;
        ASSERT_TRUE(first);
        Forget();
        tree.Admob->ShowBanner();
        Driver().Advance(1.05);
        for (int again = 0; again < 2; ++again) {
            tree.Admob->HideBanner();
            EXPECT_THAT(Stage().OnScreen("admob"), IsEmpty());
            tree.Admob->ShowBanner();
            Driver().Advance(1.05);
            EXPECT_EQ(Stage().OnScreen("admob").size(), 1u);
        }
        EXPECT_EQ(UnitsOf("CreateBannerView").size(), c.ViewsMade);
        EXPECT_EQ(tree.Admob->bannerView == first, c.SameView);
        // In destroy mode `first` still points to the old view, yet one view is left: a view
        // leaves the stage by being destroyed, not by losing its last owner.
        EXPECT_EQ(AdmobViews(), 1u);
    }
}

TEST_F(GoogleAdsBannerTest, NoRequestWhileTheNativeScreenForbidsItOrWithoutABannerType) {
    AdmobTree tree = StartWithBanners(Banner::SmallBanner, 1);
    tree.Admob->ShowBanner();
    Driver().Advance(1.05);
    tree.Admob->HideBanner();
    Forget();

    tree.Native->CanShowBanner = false;
    tree.Admob->ShowBanner();
    Driver().Advance(1.05);
    // The held view may not come back either: it is neither shown nor destroyed.
    EXPECT_THAT(AdmobRecords(), IsEmpty());
    ASSERT_TRUE(tree.Admob->bannerView);
    EXPECT_THAT(Stage().OnScreen("admob"), IsEmpty());
    EXPECT_EQ(AdmobViews(), 1u);

    // With no banner type the request lets the held view go and makes none.
    tree.Native->CanShowBanner = true;
    tree.Facade->Banner = Banner::None;
    tree.Admob->ShowBanner();
    Driver().Advance(1.05);
    EXPECT_THAT(AdmobRecords(), ElementsAre("banner.Destroy test-BannerID"));
    EXPECT_FALSE(tree.Admob->bannerView);
}

TEST_F(GoogleAdsBannerTest, AnEmptyBannerIdHandsOverAtOnceAndTheHeldViewGoesWithIt) {
    AdmobTree tree = StartWithBanners(Banner::SmallBanner, 1);
    tree.Admob->ShowBanner();
    Driver().Advance(1.05);
    ASSERT_TRUE(tree.Admob->bannerView);
    Forget();

    tree.Loader->adsConfigAndroid->BannerID = "";
    tree.Admob->ShowBanner();
    // An empty id skips both loads, so no time is spent on the low unit, but the hand-over still
    // waits its tenth of a second and the old view stays until then.
    EXPECT_THAT(AdmobRecords(), IsEmpty());
    EXPECT_TRUE(tree.Admob->bannerView);
    Driver().Advance(0.1);
    EXPECT_FALSE(tree.Admob->bannerView);
    EXPECT_EQ(AdmobViews(), 0u);
    EXPECT_THAT(TakeNetworkCalls(), ElementsAre("levelplay.ShowBanner"));
}

// MAX is asked only when its MREC unit id is set; with an empty one the failed native banner is
// dropped and no network is called. The 2.05 seconds cover both failed loads, and NativeStatus()
// stays true until the short wait after them has passed.
TEST_F(GoogleAdsBannerTest, AFailingNativeBannerGoesToMaxOnlyWhenItCanLoadOne) {
    struct Case {
        const char* Name;
        bool Tablet;
        std::string MaxMrecUnit;
        std::vector<std::string> Views;
        std::vector<std::string> Calls;
    };
    const std::vector<Case> cases = {
        {"phone, MAX has an MREC unit",
         false,
         "mrec-unit",
         {"test-NativeBanner 300x250 bottomLeft", "test-LowNativeBanner 300x250 bottomLeft"},
         {"max.ShowNativeBanner"}},
        {"tablet, MAX has an MREC unit",
         true,
         "mrec-unit",
         {"test-NativeBanner 400x400 bottomLeft", "test-LowNativeBanner 400x400 bottomLeft"},
         {"max.ShowNativeBanner"}},
        {"phone, MAX has none",
         false,
         "",
         {"test-NativeBanner 300x250 bottomLeft", "test-LowNativeBanner 300x250 bottomLeft"},
         {}},
    };
    for (const Case& c : cases) {
        RestartOn(4096, c.Tablet);
        // The native banner's size does not follow the banner type.
        AdmobTree tree = StartWithBanners(Banner::LargeBanner, 0);
        tree.Max->mrecAdUnitId = c.MaxMrecUnit;
        Forget();
        tree.Admob->ShowNativeBanner();
        Driver().Advance(2.05);
        EXPECT_EQ(ViewsCreated(), c.Views) << c.Name;
        EXPECT_TRUE(tree.Admob->NativeStatus()) << c.Name;
        Driver().Advance(0.1);
        EXPECT_FALSE(tree.Admob->NativeStatus()) << c.Name;
        EXPECT_EQ(AdmobViews(), 0u) << c.Name;
        EXPECT_EQ(TakeNetworkCalls(), c.Calls) << c.Name;
    }
}

TEST_F(GoogleAdsBannerTest, ALoadedNativeBannerHidesTheMaxMrecAndHideModeKeepsIt) {
    AdmobTree tree = StartWithBanners(Banner::None, 1);
    tree.Facade->NativeBehaviourOnHide = OrbAds::AdsManager::NativeBehavior::HideNative;
    Forget();
    tree.Admob->ShowNativeBanner();
    Driver().Advance(1.05);
    EXPECT_TRUE(tree.Admob->NativeStatus());
    EXPECT_THAT(TakeNetworkCalls(), ElementsAre("max.HideNativeBanner"));
    EXPECT_THAT(Events(), ElementsAre("ad_impression_ADMOB_N_Banner"));

    tree.Admob->HideNativeBanner();
    EXPECT_THAT(Stage().OnScreen("admob"), IsEmpty());
    // No time passes before the next check, so the kept view must come back without a load.
    tree.Admob->ShowNativeBanner();
    EXPECT_EQ(Stage().OnScreen("admob").size(), 1u);
    EXPECT_EQ(UnitsOf("CreateBannerView").size(), 1u);

    tree.Admob->DestroyNativeBanner();
    EXPECT_FALSE(tree.Admob->NativeStatus());
    EXPECT_EQ(AdmobViews(), 0u);
    // Tried only after the destroy: with a view still held, NativeStatus() could not tell a
    // refused request from an old view.
    tree.Native->CanShowNative = false;
    tree.Admob->ShowNativeBanner();
    EXPECT_FALSE(tree.Admob->NativeStatus());
}

}  // namespace
}  // namespace AdsTests
