/*
 * Runs one scenario over four rows, a banner and a medium rectangle on each of two networks: show
 * a view, see a refresh reported, hide it in the middle of the next refresh, wait, and show it
 * again. Three callbacks per row cover the differences between the networks' calls. The checks
 * read the trace for what was reported, the stage for what is on screen and the network for how
 * many loads were requested. The time steps depend on the latency and refresh values set in the
 * profile before the view is created.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdks/Sdks.h"
#include "sdks/admob/SandboxAdMobSdk.h"
#include "sdks/max/SandboxMaxSdk.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using Sdks::AdKind;
using ::testing::Contains;
using ::testing::IsEmpty;

// A view nobody sees makes no impression: the sandbox networks' banner and medium-rectangle
// views neither refresh nor report anything while hidden, and the refresh that fell due runs
// when the view is shown again. (LevelPlay's banner is never hidden, only destroyed.)
class HiddenBannerViewTest : public EngineTests::EngineFixture {
public:
    // Public for the table's rows, which act on the fixture.
    struct Case {
        // Serves both as the profile section to set and as the network name looked for in the
        // trace and on the stage.
        std::string Network;
        AdKind Kind;
        // The event that tells of an impression.
        std::string Impression;
        // The AdMob rows leave their view in View, while the other rows reach theirs by its unit
        // id.
        std::function<void(HiddenBannerViewTest&)> CreateAndShow;
        std::function<void(HiddenBannerViewTest&)> Hide;
        std::function<void(HiddenBannerViewTest&)> Show;
    };

    Sdks::AdMob::SandboxAdMobSdk& AdMob() {
        Sdks::AdMobAds(Runtime());
        return *Sdks::AttachedAs<Sdks::AdMob::SandboxAdMobSdk, Sdks::AdMob::AdMobSdk>(Runtime());
    }
    Sdks::SandboxMaxSdk& Max() {
        Sdks::MaxAds(Runtime());
        return *Sdks::AttachedAs<Sdks::SandboxMaxSdk, Sdks::Max::MaxSdk>(Runtime());
    }
    void AdMobView(Sdks::AdMob::AdSize size) {
        AdMob().Initialize({});
        // Sandbox answers arrive as the driver advances time, so initialization gets 0.35 seconds
        // before the view is made.
        Driver().Advance(0.35);
        View = AdMob().CreateBannerView("unit-v", size, Sdks::AdMob::AdPosition::Top);
        View->LoadAd({});
    }
    void MaxView(AdKind kind) {
        Max().SetSdkKey("sdk-key");
        Max().InitializeSdk();
        Driver().Advance(0.35);
        if (kind == AdKind::Banner) {
            Max().CreateBanner("unit-v", Sdks::Max::AdViewPosition::TopCenter);
            Max().ShowBanner("unit-v");
        } else {
            Max().CreateMRec("unit-v", Sdks::Max::AdViewPosition::CenterLeft);
            Max().ShowMRec("unit-v");
        }
    }
    // What the network said of its views ("On…" events) since the trace was last cleared.
    std::vector<std::string> Reported(const std::string& network) {
        std::vector<std::string> events;
        for (const Engine::TraceRecord& record : Driver().TraceRecords().OfKind("ad")) {
            // A record without the field yields an empty string, which does not start with "On",
            // so it is passed over.
            const std::string what = record.Fields.value("what", std::string());
            if (record.Fields.value("network", std::string()) == network &&
                what.starts_with("On")) {
                events.push_back(what);
            }
        }
        return events;
    }

    // Filled only by AdMobView, and dropped at the start of each row so that no row acts on a view
    // left by the one before.
    std::shared_ptr<Sdks::AdMob::BannerView> View;
};

TEST_F(HiddenBannerViewTest, AHiddenViewNeitherRefreshesNorReportsAndRefreshesWhenShownAgain) {
    using Self = HiddenBannerViewTest;
    const std::vector<Case> cases = {
        {"admob", AdKind::Banner, "OnAdImpressionRecorded",
         [](Self& t) { t.AdMobView(Sdks::AdMob::AdSize::Banner()); },
         [](Self& t) { t.View->Hide(); }, [](Self& t) { t.View->Show(); }},
        {"admob", AdKind::Mrec, "OnAdImpressionRecorded",
         [](Self& t) { t.AdMobView(Sdks::AdMob::AdSize::MediumRectangle()); },
         [](Self& t) { t.View->Hide(); }, [](Self& t) { t.View->Show(); }},
        {"max", AdKind::Banner, "OnAdRevenuePaidEvent", [](Self& t) { t.MaxView(AdKind::Banner); },
         [](Self& t) { t.Max().HideBanner("unit-v"); },
         [](Self& t) { t.Max().ShowBanner("unit-v"); }},
        {"max", AdKind::Mrec, "OnAdRevenuePaidEvent", [](Self& t) { t.MaxView(AdKind::Mrec); },
         [](Self& t) { t.Max().HideMRec("unit-v"); }, [](Self& t) { t.Max().ShowMRec("unit-v"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Network + " " + Sdks::AdKindName(c.Kind));
        // A new runtime keeps the settings, views and load counts of one row out of the next, so
        // the profile and the stage are looked up only after it.
        Restart();
        View.reset();
        Sdks::SandboxProfile& profile = Sdks::SandboxProfile::For(Runtime());
        const std::string kind = Sdks::AdKindName(c.Kind);
        // With a fill of 1 no load fails by chance, which leaves time alone to decide when a
        // refresh is reported.
        profile.Set(c.Network, kind, "fill", 1);
        profile.Set(c.Network, kind, "latency", 0.5);
        profile.Set(c.Network, kind, "refresh", 3);
        Sdks::SandboxAdStage& stage = Sdks::SandboxAdStage::For(Runtime());
        c.CreateAndShow(*this);
        Driver().Advance(1);
        ASSERT_EQ(stage.OnScreen(c.Network).size(), 1u);
        // On screen, every refresh is an impression.
        Driver().TraceRecords().Clear();
        // Counting each 3 second wait from the last load, the first load lands at 0.5, the refresh
        // starts at 3.5 and lands at 4.0, and this step reaches 4.1. The next refresh starts at
        // 7.0, so the 3.2 seconds below stop at 7.3, before it lands at 7.5.
        Driver().Advance(3.1);
        EXPECT_THAT(Reported(c.Network), Contains(c.Impression));

        // A refresh under way when the view is hidden reports nothing either.
        Driver().Advance(3.2);
        c.Hide(*this);
        Sdks::SandboxAdNetwork& network = *stage.Network(c.Network);
        // Counted after hiding, so the request of the refresh under way is already included and
        // any increase would come from a hidden view.
        const size_t requests = network.LoadRequests(c.Kind);
        Driver().TraceRecords().Clear();
        // Long enough for five full cycles of 3.5 seconds, had the view gone on refreshing.
        Driver().Advance(20);
        EXPECT_THAT(Reported(c.Network), IsEmpty());
        EXPECT_EQ(network.LoadRequests(c.Kind), requests);
        EXPECT_THAT(stage.OnScreen(c.Network), IsEmpty());

        c.Show(*this);
        // The view is back on screen at once, before a new load has had time to land.
        EXPECT_EQ(stage.OnScreen(c.Network).size(), 1u);
        // Covers the 0.5 second latency but not another 3 second wait, so a view that merely
        // started its interval again would fail here.
        Driver().Advance(0.6);
        EXPECT_THAT(Reported(c.Network), Contains(c.Impression));
    }
}

}  // namespace
}  // namespace AdsTests
