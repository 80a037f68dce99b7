/*
 * Checks the component that swaps the banner for a native ad while its screen is shown. Activating
 * the screen flips the two switches on the ads tree's NativeAdsManager and hides the networks'
 * banners; deactivating it flips them back and hides the native banners. The order of calls is
 * read from the recorded network calls, and a second test runs the screen with no ads tree at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/bootstrap/NativeAdsManager.h"
#include "tests/ads/support/AdsFixture.h"

namespace AdsTests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class NativeAdsControllerTest : public AdsFixture {
protected:
    // A screen that shows a native ad, hidden until the test shows it.
    Engine::GameObject& NativeScreen() {
        Engine::GameObject& screen = Engine::CreateGameObject("NativeScreen");
        // Deactivated before the component is added, so that its enable handler first runs when
        // the test shows the screen.
        screen.SetActive(false);
        screen.AddComponent<OrbAds::NativeAdsController>();
        return screen;
    }
    static std::vector<std::string> FirstOf(const std::vector<std::string>& calls, size_t n) {
        // The count is capped at the list's size, so a short list comes back whole and fails the
        // comparison instead of being read past its end.
        return {calls.begin(), calls.begin() + static_cast<long>(std::min(n, calls.size()))};
    }
    static std::vector<std::string> LastOf(const std::vector<std::string>& calls, size_t n) {
        return {calls.end() - static_cast<long>(std::min(n, calls.size())), calls.end()};
    }
};

TEST_F(NativeAdsControllerTest, BannerGivesWayWhileTheScreenIsShownAndComesBackAfter) {
    AdsTree tree = BuildAdsTree();
    Engine::GameObject& screen = NativeScreen();
    Driver().Step();
    // Discards the calls made while the tree started, so that the next take begins with those of
    // the screen.
    TakeNetworkCalls();

    // No frame is stepped before the checks: the switches and the hide calls must already be done
    // when SetActive returns.
    screen.SetActive(true);
    EXPECT_FALSE(tree.Native->CanShowBanner);
    EXPECT_TRUE(tree.Native->CanShowNative);
    EXPECT_THAT(FirstOf(TakeNetworkCalls(), 3),
                ElementsAre("admob.HideBanner", "max.HideBanner", "levelplay.HideBanner"));

    screen.SetActive(false);
    EXPECT_TRUE(tree.Native->CanShowBanner);
    EXPECT_FALSE(tree.Native->CanShowNative);
    // The facade's banner request comes first; the native banners are hidden last.
    EXPECT_THAT(LastOf(TakeNetworkCalls(), 2),
                ElementsAre("admob.HideNativeBanner", "max.HideNativeBanner"));
}

TEST_F(NativeAdsControllerTest, WithoutTheAdsTreeTheScreenLogsTheMissingSwitchAndShows) {
    Engine::GameObject& screen = NativeScreen();
    screen.SetActive(true);
    Driver().Step();
    // The failing enable handler is logged and goes no further, so the screen itself stays active.
    EXPECT_TRUE(screen.ActiveInHierarchy());
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "OrbAds.NativeAdsController.OnEnable failed"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "OrbAds.NativeAdsManager"));
}

}  // namespace
}  // namespace AdsTests
