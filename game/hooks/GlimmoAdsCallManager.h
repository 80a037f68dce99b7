#pragma once

#include <functional>
#include <string>

namespace GlimmoEncore {

// The game's only door into the ads and analytics services. Every request is fire-and-forget:
// whatever fails inside it is dropped, so no advertising or analytics problem reaches the game.
// Every advertisement request also restarts the interstitial countdown.
class GlimmoAdsCallManager {
public:
    GlimmoAdsCallManager() = delete;

    static void ShowAd();
    static void ShowRewardedAd();
    static void LogAnalyticsEvent(const std::string& eventId);
    // Runs `action`; any failure raised inside it is caught and dropped, unlogged.
    static void HandleException(const std::function<void()>& action);
};

}  // namespace GlimmoEncore
