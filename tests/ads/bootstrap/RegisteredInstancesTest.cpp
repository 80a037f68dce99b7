/*
 * Runs one test over nine manager types to pin down how their accessors choose an instance. The
 * first copy made is the registered one, and a second made while it lives neither replaces it nor
 * is destroyed. Once the first is gone, the types differ: some accessors search the loaded scenes
 * and find the remaining copy, the others report none.
 */
#include <gtest/gtest.h>

#include "ads/admob/GoogleAdsManager.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/links/PopupView.h"
#include "ads/max/MaxAdsManager.h"
#include "tests/ads/support/AdsFixture.h"

namespace AdsTests {
namespace {

// A manager type and whether its accessor searches the loaded scenes when nothing live is
// registered.
template <class Manager, bool Searches>
struct Registration {
    using Type = Manager;
    // Known at compile time, so the test can choose its branch with `if constexpr`.
    static constexpr bool SearchesScenes = Searches;
};

// `Case` is a Registration, not the manager itself; the test takes the manager from its `Type`.
template <class Case>
class RegisteredInstancesTest : public AdsFixture {};

using Managers = ::testing::Types<
    Registration<OrbAds::AdsManager, true>, Registration<OrbAds::AdsConfigLoader, true>,
    Registration<OrbAds::GoogleAdsManager, true>, Registration<OrbAds::MaxAdsManager, true>,
    Registration<OrbAds::GDPRManager, true>, Registration<OrbAds::OrbAnalytics, true>,
    Registration<OrbAds::PopupView, true>, Registration<OrbAds::LevelPlayAdsManager, false>,
    Registration<OrbAds::NativeAdsManager, false>>;
TYPED_TEST_SUITE(RegisteredInstancesTest, Managers);

TYPED_TEST(RegisteredInstancesTest, FirstCopyRegistersASecondStaysAsideAndDestroyedReadsNone) {
    using Manager = typename TypeParam::Type;
    EXPECT_FALSE(Manager::Instance()) << "nothing exists yet";

    auto& tree = Engine::CreateGameObject("Tree").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance().Get(), &tree);

    // A scene's own copy, made while the tree's is live.
    auto& sceneCopy = Engine::CreateGameObject("SceneCopy").AddComponent<Manager>();
    this->Driver().Step();
    // Still the first copy, even after a frame in which the second has started.
    EXPECT_EQ(Manager::Instance().Get(), &tree);

    Engine::Destroy(tree.GetGameObject());
    this->Driver().Step();
    ASSERT_NE(this->World().FindObject("SceneCopy"), nullptr) << "the copy is never destroyed";
    if constexpr (TypeParam::SearchesScenes) {
        EXPECT_EQ(Manager::Instance().Get(), &sceneCopy);
        Engine::Destroy(sceneCopy.GetGameObject());
        this->Driver().Step();
    }
    // For searching types both copies are destroyed by now. For the others the scene copy is still
    // alive, and the accessor gives none because that copy never registered.
    EXPECT_FALSE(Manager::Instance());
}

}  // namespace
}  // namespace AdsTests
