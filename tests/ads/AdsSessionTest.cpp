#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/bootstrap/AdsLoader.h"
#include "engine/device/Device.h"
#include "engine/device/PlatformServices.h"
#include "tests/ads/support/AdsFixture.h"

namespace AdsTests {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

// The whole ads package over the game's own content, from the bootstrap on, as a launch of the
// game would run it, with the sandboxes answering.
class AdsSessionTest : public AdsFixture {
protected:
    void Configure(Engine::HeadlessOptions& options) override {
        options.ContentDir = GLIMMO_CONTENT_DIR;
    }
    void Launch(double seconds) {
        OrbAds::AdsLoader::OnRuntimeInitialized();
        Driver().Advance(seconds);
    }
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& record : Driver().TraceRecords().OfKind("event")) {
            names.push_back(record.Fields["name"].get<std::string>());
        }
        return names;
    }
    std::vector<std::string> Errors() { return Driver().Log().Texts(Engine::LogLevel::Error); }
};

TEST_F(AdsSessionTest, ALaunchCountsItselfGathersConsentAndRunsTheStartSequence) {
    Launch(12);

    EXPECT_THAT(Errors(), ElementsAre());
    // The game's sandbox profile (seeded) fills the first banner and the app-open ad, which the
    // start sequence then shows.
    EXPECT_THAT(Events(), ElementsAre("Session_1", "ad_impression_ADMOB_Banner",
                                      "ad_impression_ADMOB_AppOpen", "ADMOB_AppOpen_Shown"));
    const auto* ad = Driver().Presenter().TopOpen({Engine::OverlayKind::FullScreenAd});
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->Content.Details["network"], "admob");
    EXPECT_EQ(ad->Content.Details["format"], "appOpen");
    EXPECT_FALSE(Driver().TraceRecords().OfKind("consent").empty());
    Engine::Prefs& prefs = Runtime().GetPrefs();
    EXPECT_EQ(prefs.GetInt("Session"), 1);
    EXPECT_EQ(prefs.GetInt("EnableAds"), 1);
    EXPECT_EQ(prefs.GetInt("RateFirstTime"), 1);
    EXPECT_TRUE(Runtime().Services().KeepScreenAwake());
    EXPECT_FLOAT_EQ(Runtime().GetTime().TimeScale(), 1.0f);
    // The facade keeps its tree across scene changes.
    ASSERT_TRUE(OrbAds::AdsManager::Instance());
    EXPECT_EQ(OrbAds::AdsManager::Instance()->GetGameObject().GetScene(),
              &World().PersistentScene());
}

TEST_F(AdsSessionTest, TheSecondLaunchAsksForARatingAndOfflineTheGameInsistsOnAConnection) {
    Launch(1);
    Restart();
    Runtime().GetDevice().SetReachability(Engine::NetworkReachability::NotReachable);
    Launch(6);

    EXPECT_EQ(Runtime().GetPrefs().GetInt("Session"), 2);
    std::vector<std::string> titles;
    for (const auto& shown : Driver().Presenter().History()) {
        titles.push_back(shown.Content.Title);
    }
    EXPECT_THAT(titles, IsSupersetOf({"Not Connected To The Internet!", "Help Us Improve"}));
    EXPECT_THAT(Events(), Contains("Session_2"));
    // Offline the consent update fails, and the consent step still ends and lets time run.
    EXPECT_FLOAT_EQ(Runtime().GetTime().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace AdsTests
