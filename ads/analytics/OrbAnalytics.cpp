// Placeholder until the analytics component is built.
#include "ads/analytics/OrbAnalytics.h"

#include "ads/analytics/EventNameFilter.h"
#include "engine/object/Messages.h"

namespace OrbAds {

void OrbAnalytics::DeclareMessages(Engine::MessageTable&) {}
void OrbAnalytics::LogEvent(const std::string&) {}
void OrbAnalytics::CrashlyticsEvent(const std::string&) {}
void OrbAnalytics::InitCrashlytics() {}
void OrbAnalytics::Start() {}
std::string OrbAnalytics::Filter(const std::string& str) {
    return FilterEventName(str);
}
void OrbAnalytics::OnDependenciesChecked(Sdks::DependencyStatus) {}

}  // namespace OrbAds
