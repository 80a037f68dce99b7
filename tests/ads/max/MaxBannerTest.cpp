/*
 * Checks how the MAX adapter drives the SDK for banners and MRECs, and what it tells the rest of
 * the ads tree. Each test lets StartMax run the start sequence, which leaves the trace, the log
 * and the journal empty, then calls the adapter, advances time and compares SDK records, analytics
 * events and calls to the other networks. A failed chain reports after a short wait, so timing
 * matters: nothing is reported by 0.05 seconds, and the event is there by 0.15. Looped cases
 * restart first, so none starts with the ads of the case before.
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

using BannerType = OrbAds::AdsManager::BannerType;
using Sdks::AdKind;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// These match the ids StartMax puts in the Android config, "test-" before the field name; the MREC
// takes its id from AppLovinNativeBannerID.
constexpr const char* BannerUnit = "test-AppLovinBannerID";
constexpr const char* MRecUnit = "test-AppLovinNativeBannerID";

class MaxBannerTest : public MaxAdsFixture {
protected:
    // Steps frames until the condition holds, at most `limit` real seconds.
    bool StepUntil(const std::function<bool()>& condition, double limit = 3) {
        // A negative result means the limit ran out, so a condition met after 0 seconds still
        // counts.
        return SecondsUntil(condition, limit) >= 0;
    }
};

TEST_F(MaxBannerTest, ShowBannerCreatesItAtTheTopWithTheWidthOfTheBannerKindAndStopsItsRefresh) {
    struct Case {
        const char* Name;
        Screen Device;
        BannerType Banner;
        // Empty when no SetBannerWidth call is expected; the width on screen is then the SDK's
        // own, 320 in the last case.
        std::optional<int> Width;
        int WidthOnScreen;
    };
    const std::vector<Case> cases = {
        {"phone, small", Phone, BannerType::SmallBanner, 320, 320},
        {"tablet, small", Tablet, BannerType::SmallBanner, 468, 468},
        {"phone, large", Phone, BannerType::LargeBanner, 1920, 1920},
        {"tablet, large", Tablet, BannerType::LargeBanner, 2048, 2048},
        // No width is set: the SDK's own stays, and the banner is still created and shown.
        {"phone, none", Phone, BannerType::None, std::nullopt, 320},
    };
    for (const Case& c : cases) {
        RestartOn(4096, c.Device);
        MaxTree tree = StartMax([&, this](MaxTree& t) {
            t.Facade->Banner = c.Banner;
            // Set before any banner exists. The short refresh would add loads during the five
            // seconds below if stopping it had no effect.
            SetPolicy("banner", "refresh", 1);
        });
        // Counted after the start sequence, so that its loads do not mix with the one ShowBanner
        // causes.
        const size_t loadsBefore = Sandbox().LoadRequests(AdKind::Banner);
        tree.Max->ShowBanner();

        // The hide comes first even though no banner has been created yet, and a width is set only
        // after the show, just before the refresh is stopped.
        std::vector<std::string> expected = {"banner.HideBanner", "banner.CreateBanner",
                                             "banner.ShowBanner"};
        if (c.Width) {
            expected.push_back("banner.SetBannerWidth");
        }
        expected.push_back("banner.StopBannerAutoRefresh");
        EXPECT_THAT(MaxRecords(), ElementsAreArray(expected)) << c.Name;
        EXPECT_EQ(LastRecord("CreateBanner")["unit"], BannerUnit) << c.Name;
        EXPECT_EQ(LastRecord("CreateBanner")["position"], "top") << c.Name;
        if (c.Width) {
            EXPECT_EQ(LastRecord("SetBannerWidth")["width"], *c.Width) << c.Name;
        }

        Driver().Advance(5);
        const auto view = Sandbox().BannerView(BannerUnit);
        ASSERT_TRUE(view) << c.Name;
        EXPECT_TRUE(view->OnScreen()) << c.Name;
        EXPECT_EQ(view->Width, c.WidthOnScreen) << c.Name;
        EXPECT_EQ(view->Height, 50) << c.Name;
        // Its automatic refresh was stopped: one load in five seconds.
        EXPECT_EQ(Sandbox().LoadRequests(AdKind::Banner), loadsBefore + 1) << c.Name;
    }
}

TEST_F(MaxBannerTest, ShowBannerDoesNothingNotEvenTheHideWhileBannersAreOffOrWithoutAnId) {
    // Each change is applied after StartMax, so it affects the ShowBanner call alone and not the
    // start sequence.
    const std::vector<std::pair<const char*, std::function<void(MaxTree&)>>> cases = {
        {"banners off", [](MaxTree& tree) { tree.Native->CanShowBanner = false; }},
        {"no banner id",
         [](MaxTree& tree) {
             tree.Loader->adsConfigAndroid->AppLovinBannerID = std::nullopt;
             // The adapter keeps the ids of its last refresh, so it has to read the changed config
             // again.
             tree.Max->GetIds();
         }},
    };
    for (const auto& [name, prepare] : cases) {
        Restart();
        MaxTree tree = StartMax();
        prepare(tree);
        tree.Max->ShowBanner();
        // Far longer than the wait before a failure is reported, so the empty event list also
        // rules out a late Banner_Failed.
        Driver().Advance(2);
        EXPECT_THAT(MaxRecords(), IsEmpty()) << name;
        EXPECT_THAT(Events(), IsEmpty()) << name;
        EXPECT_THAT(TakeNetworkCalls(), IsEmpty()) << name;
    }
}

TEST_F(MaxBannerTest, ALoadedBannerHidesTheOtherNetworksBannersAndAFailedOneEndsTheChain) {
    MaxTree tree = StartMax([](MaxTree& t) { t.Max->ShowDebug = true; });
    tree.Max->ShowBanner();
    Driver().Advance(1.1);
    // Taking the calls empties the journal, so the check at the end of this test sees only what
    // the failed banner does.
    EXPECT_THAT(TakeNetworkCalls(), ElementsAre("admob.HideBanner", "levelplay.HideBanner"));
    EXPECT_THAT(TakeEvents(), ElementsAre("ad_impression_MAX_Banner"));
    EXPECT_TRUE(Logged("Loaded Banner"));

    // The end of the chain waits in real time, so it also ends while the game's time is held.
    SetPolicy("banner", "fill", 0);
    Runtime().GetTime().SetTimeScale(0);
    tree.Max->ShowBanner();
    // Stops at the frame in which the failure arrives, so the 0.05 and 0.15 second marks below
    // count from there.
    ASSERT_TRUE(StepUntil([this] { return !LastRecord("OnAdLoadFailedEvent").is_null(); }));
    EXPECT_TRUE(Logged("Error 204: No fill."));
    Driver().Advance(0.05);
    EXPECT_THAT(Events(), IsEmpty());
    // Drops the hide that ShowBanner itself made, leaving the one made when the chain ends.
    Driver().TraceRecords().Clear();
    Driver().Advance(0.1);
    EXPECT_THAT(Events(), ElementsAre("Banner_Failed"));
    EXPECT_THAT(MaxRecords(), ElementsAre("banner.HideBanner"));
    EXPECT_FALSE(Sandbox().BannerView(BannerUnit)->OnScreen());
    EXPECT_THAT(TakeNetworkCalls(), IsEmpty());
}

// NativeStatus turns true with the request, before anything has loaded, and false again on hide or
// destroy.
TEST_F(MaxBannerTest, TheMrecFollowsNativeStateAndALoadedOneHidesTheAdmobNativeBanner) {
    MaxTree tree = StartMax([](MaxTree& t) { t.Max->ShowDebug = true; });
    tree.Max->ShowNativeBanner();
    EXPECT_THAT(MaxRecords(), ElementsAre("mrec.HideMRec", "mrec.CreateMRec", "mrec.ShowMRec",
                                          "mrec.StopMRecAutoRefresh"));
    EXPECT_EQ(LastRecord("CreateMRec")["unit"], MRecUnit);
    EXPECT_EQ(LastRecord("CreateMRec")["position"], "centerLeft");
    EXPECT_TRUE(tree.Max->NativeStatus());
    Driver().Advance(1.1);
    EXPECT_THAT(TakeNetworkCalls(), ElementsAre("admob.HideNativeBanner"));
    EXPECT_THAT(TakeEvents(), ElementsAre("ad_impression_MAX_N_Banner"));
    EXPECT_TRUE(Logged("Loaded MREC"));
    ASSERT_TRUE(Sandbox().MRecView(MRecUnit));
    EXPECT_TRUE(Sandbox().MRecView(MRecUnit)->OnScreen());

    tree.Max->HideNativeBanner();
    EXPECT_FALSE(tree.Max->NativeStatus());
    // A hidden MREC keeps its view, off the screen; after the destroy below there is no view at
    // all.
    EXPECT_FALSE(Sandbox().MRecView(MRecUnit)->OnScreen());

    tree.Max->ShowNativeBanner();
    EXPECT_TRUE(tree.Max->NativeStatus());
    tree.Max->DestroyNativeBanner();
    EXPECT_FALSE(tree.Max->NativeStatus());
    EXPECT_FALSE(Sandbox().MRecView(MRecUnit));

    // While the native screen is away no MREC is asked for.
    tree.Native->CanShowNative = false;
    // Cleared so that the records of the earlier shows do not hide whether this request reached
    // the SDK.
    Driver().TraceRecords().Clear();
    tree.Max->ShowNativeBanner();
    Driver().Advance(1.1);
    EXPECT_FALSE(tree.Max->NativeStatus());
    EXPECT_THAT(MaxRecords(), IsEmpty());
}

// The state and the report part ways here: the state falls when the load fails, while
// N_Banner_Failed waits and depends on CanShowNative at the end of that wait.
TEST_F(MaxBannerTest, AFailedMrecClearsNativeStateAtOnceAndReportsOnlyWhileNativeAdsMayShow) {
    struct Case {
        const char* Name;
        bool ScreenClosesMeanwhile;
        std::vector<std::string> Events;
    };
    const std::vector<Case> cases = {
        {"native screen still up", false, {"N_Banner_Failed"}},
        {"native screen closed meanwhile", true, {}},
    };
    for (const Case& c : cases) {
        Restart();
        MaxTree tree = StartMax([this](MaxTree&) { SetPolicy("mrec", "fill", 0); });
        tree.Max->ShowNativeBanner();
        ASSERT_TRUE(tree.Max->NativeState) << c.Name;
        // Returns in the frame the state falls, before the report is due, which leaves room to
        // close the native screen in between.
        ASSERT_TRUE(StepUntil([&tree] { return !tree.Max->NativeState; })) << c.Name;
        EXPECT_THAT(Events(), IsEmpty()) << c.Name;
        if (c.ScreenClosesMeanwhile) {
            tree.Native->CanShowNative = false;
        }
        Driver().Advance(0.15);
        EXPECT_EQ(Events(), c.Events) << c.Name;
        // The failed MREC still has a view, so it must have been hidden.
        EXPECT_FALSE(Sandbox().MRecView(MRecUnit)->Visible) << c.Name;
    }
}

// A device with 1024 MB falls below the tier, while the fixture's default of 4096 does not. The
// chain must still end with its failure event, or whoever waits for it would hear nothing.
TEST_F(MaxBannerTest, BelowTheMemoryTierBannerAndMrecRequestsEndTheirChainsWithoutTheSdk) {
    struct Case {
        const char* Name;
        std::function<void(MaxTree&)> Request;
        std::vector<std::string> Events;
    };
    const std::vector<Case> cases = {
        {"banner", [](MaxTree& tree) { tree.Max->ShowBanner(); }, {"Banner_Failed"}},
        {"mrec", [](MaxTree& tree) { tree.Max->ShowNativeBanner(); }, {"N_Banner_Failed"}},
        {"mrec, native screen closed meanwhile",
         [](MaxTree& tree) {
             tree.Max->ShowNativeBanner();
             // Closed after the request, so the missing event shows that the flag is read when the
             // wait ends and not when the request is made.
             tree.Native->CanShowNative = false;
         },
         {}},
    };
    for (const Case& c : cases) {
        RestartOn(1024);
        MaxTree tree = StartMax();
        // Has the ids read in, so that a missing id cannot be the reason the SDK is left alone.
        tree.Max->GetIds();
        c.Request(tree);
        // The wait is the same as after a failed load: still silent at 0.05 seconds, reported by
        // 0.15.
        Driver().Advance(0.05);
        EXPECT_THAT(Events(), IsEmpty()) << c.Name;
        Driver().Advance(0.1);
        EXPECT_EQ(Events(), c.Events) << c.Name;
        EXPECT_FALSE(tree.Max->NativeState) << c.Name;
        EXPECT_THAT(MaxRecords(), IsEmpty()) << c.Name;
        EXPECT_THAT(Stage().Views(), IsEmpty()) << c.Name;
    }
}

}  // namespace
}  // namespace AdsTests
