#include "game/hooks/GlimmoAdsCallManager.h"

#include "ads/analytics/OrbAnalytics.h"
#include "ads/facade/AdsManager.h"
#include "game/hooks/WatchAdController.h"

namespace GlimmoEncore {

namespace {

// Any advertisement request starts the wait for the next forced interstitial over.
void RestartCountdown() {
    if (Engine::Ref<WatchAdController> countdown = WatchAdController::Instance()) {
        countdown->ResetTimer();
    }
}

}  // namespace

void GlimmoAdsCallManager::ShowAd() {
    HandleException([] {
        OrbAds::AdsManager::Instance()->ShowAds();
        RestartCountdown();
    });
}

void GlimmoAdsCallManager::ShowRewardedAd() {
    HandleException([] {
        OrbAds::AdsManager::Instance()->ShowRewardedAds();
        RestartCountdown();
    });
}

void GlimmoAdsCallManager::LogAnalyticsEvent(const std::string& eventId) {
    HandleException([&eventId] { OrbAds::OrbAnalytics::Instance()->LogEvent(eventId); });
}

void GlimmoAdsCallManager::HandleException(const std::function<void()>& action) {
    // Deliberately silent: an advertising or analytics problem must never reach the game, nor
    // fill its log on every request.
    try {
        action();
    } catch (...) {
    }
}

}  // namespace GlimmoEncore
