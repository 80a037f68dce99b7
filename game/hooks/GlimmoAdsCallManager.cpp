// Placeholder until the stage issue fills it in; the owner replaces this file whole.
#include "game/hooks/GlimmoAdsCallManager.h"

namespace GlimmoEncore {

void GlimmoAdsCallManager::ShowAd() {}
void GlimmoAdsCallManager::ShowRewardedAd() {}
void GlimmoAdsCallManager::LogAnalyticsEvent(const std::string&) {}
void GlimmoAdsCallManager::HandleException(const std::function<void()>&) {}

}  // namespace GlimmoEncore
