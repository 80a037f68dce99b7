#include "ads/analytics/OrbAnalytics.h"

#include <string>

#include "ads/analytics/EventNameFilter.h"
#include "engine/object/Messages.h"
#include "engine/runtime/Engine.h"
#include "sdks/Sdks.h"

namespace OrbAds {

namespace {

constexpr const char* SessionKey = "Session";

Sdks::AnalyticsSdk& Sdk() {
    return Sdks::Analytics(Engine::Runtime::Current());
}

}  // namespace

void OrbAnalytics::DeclareMessages(Engine::MessageTable& table) {
    table.Add("LogEvent", &OrbAnalytics::LogEvent);
    table.Add("CrashlyticsEvent", &OrbAnalytics::CrashlyticsEvent);
}

void OrbAnalytics::Start() {
    Engine::Prefs& prefs = Engine::Runtime::Current().GetPrefs();
    prefs.Increment(SessionKey);
    InitCrashlytics();
}

void OrbAnalytics::LogEvent(const std::string& str) {
    const std::string name = Filter(str);
    Sdk().LogEvent(name);
    Engine::LogInfo(name);
}

void OrbAnalytics::CrashlyticsEvent(const std::string& str) {
    const std::string filtered = Filter(str);
    Sdk().CrashLog(str);
    Engine::LogInfo(filtered);
}

void OrbAnalytics::InitCrashlytics() {
    Engine::MainThreadQueue& mainThread = Engine::Runtime::Current().MainThread();
    Engine::Ref<OrbAnalytics> self(*this);
    // The SDK answers on a thread of its own; prefs and the log belong to the main thread.
    Sdk().CheckAndFixDependencies([&mainThread, self](Sdks::DependencyStatus status) {
        mainThread.Post([self, status] {
            if (self) {
                self->OnDependenciesChecked(status);
            }
        });
    });
    Sdk().SetLogLevel(Sdks::SdkLogLevel::Debug);
}

void OrbAnalytics::OnDependenciesChecked(Sdks::DependencyStatus status) {
    if (status != Sdks::DependencyStatus::Available) {
        Engine::LogError("Could not resolve all Firebase dependencies: " +
                         std::string(Sdks::DependencyStatusName(status)));
        return;
    }
    Sdk().InitializeDefaultApp();
    const int32_t session = Engine::Runtime::Current().GetPrefs().GetInt(SessionKey);
    LogEvent("Session " + std::to_string(session));
}

std::string OrbAnalytics::Filter(const std::string& str) {
    return FilterEventName(str);
}

}  // namespace OrbAds
