/*
 * Checks how the ads tree comes into being at startup: a static entry point makes a temporary
 * loader object, which waits a frame, builds the "OrbAds" template and then removes itself.
 * AdsLoaderTest writes small templates of its own, both good and unusable, and follows the loader
 * frame by frame through the static `go` reference. GameTemplateTest builds the game's real
 * template instead and checks that the managers in it can be reached through their accessors and
 * carry the expected settings.
 */
#include "ads/bootstrap/AdsLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/admob/GoogleAdsManager.h"
#include "ads/bootstrap/AdsSettings.h"
#include "ads/bootstrap/AppTracking.h"
#include "ads/bootstrap/AppstoreHandler.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/links/PopupView.h"
#include "ads/max/MaxAdsManager.h"
#include "tests/ads/support/AdsFixture.h"

namespace AdsTests {
namespace {

using Engine::LogLevel;

// The same text is expected for a missing file, broken JSON and an unknown component type, so the
// cause makes no difference to this line.
constexpr const char* FailedToLoad =
    "the \"OrbAds\" template failed to load from the built-in resources";

class AdsLoaderTest : public AdsFixture {
protected:
    // Null when no object has that name, which the tests use to see both that something is not
    // built yet and that it is gone.
    Engine::GameObject* Find(const char* path) { return World().FindObject(path); }
    // Every accessor that searches the loaded scenes when nothing is registered.
    bool AnySearchingAccessorFinds() {
        // A searching accessor would turn up a manager even if it had never registered, so false
        // here also rules out a half-built tree left behind by a failed template.
        return OrbAds::AdsManager::Instance() || OrbAds::AdsConfigLoader::Instance() ||
               OrbAds::GoogleAdsManager::Instance() || OrbAds::MaxAdsManager::Instance() ||
               OrbAds::GDPRManager::Instance() || OrbAds::OrbAnalytics::Instance();
    }
};

TEST_F(AdsLoaderTest, BuildsTheTreeAtTheOriginOneFrameAfterItStartsAndGoes) {
    // The position is deliberately not zero: the tree must end up at the origin whatever its
    // template says.
    Content.Write("templates/OrbAds.template.json", R"({
        "name": "OrbAds", "position": [4, 5, 0],
        "children": [{"name": "Switch", "components": [{"type": "OrbAds.NativeAdsManager"}]}]})");

    OrbAds::AdsLoader::OnRuntimeInitialized();
    ASSERT_TRUE(OrbAds::AdsLoader::go);
    EXPECT_EQ(OrbAds::AdsLoader::go->Name(), "AdsLoader");
    EXPECT_NE(OrbAds::AdsLoader::go->GetComponent<OrbAds::AdsLoader>(), nullptr);

    Driver().Step();  // the loader starts and waits a frame
    EXPECT_EQ(Find("OrbAds"), nullptr);
    EXPECT_FALSE(OrbAds::NativeAdsManager::Instance());

    // The second frame both builds the tree and removes the loader, so the checks below need no
    // further step.
    Driver().Step();
    Engine::GameObject* tree = Find("OrbAds");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetTransform().LocalPosition, (Engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(OrbAds::NativeAdsManager::Instance());
    EXPECT_EQ(Find("AdsLoader"), nullptr);
    EXPECT_FALSE(OrbAds::AdsLoader::go);

    // Once per run.
    OrbAds::AdsLoader::OnRuntimeInitialized();
    // A loader needs two frames to build its tree, so three are enough for a second tree to show
    // up if the repeated call had started one.
    Driver().StepFrames(3);
    EXPECT_EQ(Find("AdsLoader"), nullptr);
    EXPECT_EQ(World().FindObjectsOfType<OrbAds::NativeAdsManager>().size(), 1u);
    EXPECT_TRUE(Driver().Log().Contains(LogLevel::Warning, "already ran in this run"));
    EXPECT_EQ(Driver().Log().Count(LogLevel::Error), 0u);
}

TEST_F(AdsLoaderTest, WithoutAUsableTemplateTheLoaderStaysAndTheGameRunsWithoutAds) {
    struct Case {
        const char* Name;
        const char* Template;  // none: no file
    };
    // The case without a file has to come first: content written by a case stays in place across
    // Restart, so a later position would find the previous case's template.
    const Case cases[] = {
        {"missing", nullptr},
        {"not JSON", "{\"name\": "},
        {"bad content", R"({"name": "OrbAds", "components": [{"type": "OrbAds.Nothing"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Template) {
            Content.Write("templates/OrbAds.template.json", c.Template);
        }
        // Building is allowed once per run, so each case needs a new run to get past that check.
        Restart();
        OrbAds::AdsLoader::OnRuntimeInitialized();
        Driver().StepFrames(3);

        EXPECT_TRUE(Driver().Log().Contains(LogLevel::Error, FailedToLoad));
        EXPECT_NE(Find("AdsLoader"), nullptr);
        // Unlike after a successful build, the loader object and the static reference to it both
        // remain.
        EXPECT_TRUE(OrbAds::AdsLoader::go);
        EXPECT_EQ(Find("OrbAds"), nullptr);
        EXPECT_FALSE(AnySearchingAccessorFinds());
    }
}

// The game's own "OrbAds" template, as the bootstrap builds it.
class GameTemplateTest : public AdsFixture {
protected:
    // Replaces the test's own content directory with the game's, so the template under test is the
    // one the game loads.
    void Configure(Engine::HeadlessOptions& options) override {
        options.ContentDir = GLIMMO_CONTENT_DIR;
    }
};

TEST_F(GameTemplateTest, EveryManagerOfTheTreeIsFoundThroughItsAccessor) {
    OrbAds::AdsLoader::OnRuntimeInitialized();
    // One frame for the loader's wait and one for the build.
    Driver().StepFrames(2);

    std::string errors;
    for (const auto& line : Driver().Log().Lines()) {
        // Error texts are gathered into one string so that a failing comparison prints them all
        // instead of just a count.
        errors += line.Level == LogLevel::Error ? line.Text + "\n" : "";
    }
    EXPECT_EQ(errors, "");
    Engine::GameObject* root = World().FindObject("OrbAds");
    ASSERT_NE(root, nullptr);
    auto facade = OrbAds::AdsManager::Instance();
    ASSERT_TRUE(facade);
    EXPECT_EQ(&facade->GetGameObject(), root) << "the facade keeps the whole tree alive";
    EXPECT_EQ(facade->Banner, OrbAds::AdsManager::BannerType::SmallBanner);
    EXPECT_EQ(facade->Memory, OrbAds::AdsManager::Ram::RAM_1024);
    EXPECT_EQ(facade->InterstitalAdsOrder, "AIM");
    EXPECT_EQ(facade->RewardedAdsOrder, "AIM");
    // One entry per letter of the order text: "AIM" gives three.
    EXPECT_EQ(facade->interstitialOrder.size(), 3u);
    EXPECT_EQ(facade->rewardedOrder.size(), 3u);

    auto loader = OrbAds::AdsConfigLoader::Instance();
    ASSERT_TRUE(loader);
    EXPECT_NE(loader->adsConfigAndroid, nullptr);
    EXPECT_NE(loader->adsConfigIOS, nullptr);
    EXPECT_NE(loader->androidIdsTextFile, nullptr);
    EXPECT_NE(loader->iOSIdsTextFile, nullptr);

    EXPECT_TRUE(OrbAds::GoogleAdsManager::Instance());
    EXPECT_TRUE(OrbAds::LevelPlayAdsManager::Instance());
    EXPECT_TRUE(OrbAds::MaxAdsManager::Instance());
    EXPECT_TRUE(OrbAds::GDPRManager::Instance());
    EXPECT_TRUE(OrbAds::OrbAnalytics::Instance());
    EXPECT_TRUE(OrbAds::NativeAdsManager::Instance());
    EXPECT_TRUE(OrbAds::PopupView::Instance());
    EXPECT_TRUE(OrbAds::AppTracking::Instance());
    EXPECT_NE(root->GetComponentInChildren<OrbAds::AdsSettings>(), nullptr);
    OrbAds::AppstoreHandler* store = OrbAds::AppstoreHandler::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(&store->GetGameObject().Root(), root) << "found in the tree, not made";
}

}  // namespace
}  // namespace AdsTests
