/*
 * Checks the static calls through which the game asks for ads and logs events. A request that goes
 * through sets the countdown back to 120, while a failed one is swallowed and leaves the countdown
 * alone. The tests set adTimer to 10 beforehand so that the two outcomes can be told apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "game/hooks/GlimmoAdsCallManager.h"
#include "tests/game/hooks/HooksFixture.h"

namespace GameTests {
namespace {

using GlimmoEncore::GlimmoAdsCallManager;

class GlimmoAdsCallManagerTest : public HooksFixture {};

TEST_F(GlimmoAdsCallManagerTest, AnAdRequestReachesTheFacadeAndRestartsTheCountdown) {
    MakeAds();
    auto& countdown = MakeCountdown();
    countdown.adTimer = 10;
    GlimmoAdsCallManager::ShowAd();
    EXPECT_TRUE(InterstitialReachedFacade());
    EXPECT_FLOAT_EQ(countdown.adTimer, 120);

    // With no network behind it the facade answers a rewarded request with its own failure
    // line; the request itself went through, so the countdown starts over.
    countdown.adTimer = 10;
    GlimmoAdsCallManager::ShowRewardedAd();
    EXPECT_TRUE(Driver().Log().Contains("AdsManager.ShowRewardedAds failed"));
    EXPECT_FLOAT_EQ(countdown.adTimer, 120);
}

TEST_F(GlimmoAdsCallManagerTest, AnEventGoesToTheAnalyticsComponent) {
    MakeAds();
    GlimmoAdsCallManager::LogAnalyticsEvent("CurrentSoundMuted_Mode2");
    EXPECT_EQ(Events(), (std::vector<std::string>{"CurrentSoundMuted_Mode2"}));
}

TEST_F(GlimmoAdsCallManagerTest, EveryFailureIsDroppedUnloggedAndSkipsTheRestart) {
    auto& countdown = MakeCountdown();
    // Starting the countdown may have logged something, so the log is cleared to make the check
    // for an empty one cover the requests alone.
    Driver().Log().Clear();
    // The first three fail because MakeAds has not run yet. The last throws an int, which a
    // handler for std::exception alone would let through.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no facade: interstitial", [] { GlimmoAdsCallManager::ShowAd(); }},
        {"no facade: rewarded", [] { GlimmoAdsCallManager::ShowRewardedAd(); }},
        {"no analytics", [] { GlimmoAdsCallManager::LogAnalyticsEvent("GamePlay_Mode1"); }},
        {"a throwing call",
         [] {
             GlimmoAdsCallManager::HandleException(
                 [] { throw std::runtime_error("network down"); });
         }},
        {"a throw of anything", [] { GlimmoAdsCallManager::HandleException([] { throw 7; }); }},
    };
    for (const auto& [what, request] : cases) {
        SCOPED_TRACE(what);
        countdown.adTimer = 10;
        EXPECT_NO_THROW(request());
        EXPECT_FLOAT_EQ(countdown.adTimer, 10);
    }
    EXPECT_TRUE(Driver().Log().Lines().empty());
    EXPECT_TRUE(Events().empty());

    // A facade without analytics still takes the request.
    MakeAds(false);
    // This event finds no analytics component and is dropped, which must not keep the next request
    // from reaching the facade.
    GlimmoAdsCallManager::LogAnalyticsEvent("GamePlay_Mode1");
    GlimmoAdsCallManager::ShowAd();
    EXPECT_TRUE(InterstitialReachedFacade());
    EXPECT_TRUE(Events().empty());
}

TEST_F(GlimmoAdsCallManagerTest, WithoutACountdownTheLookupSaysSo) {
    MakeAds();
    GlimmoAdsCallManager::ShowAd();
    // The facade gets the request even though the countdown lookup fails, and that failure only
    // leaves an error in the log.
    EXPECT_TRUE(InterstitialReachedFacade());
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "No instance of singleton found in the scene."));
}

}  // namespace
}  // namespace GameTests
