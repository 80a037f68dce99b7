/*
 * Sends analytics events and crash-log lines to the SDK and brings that SDK up at launch. Text for
 * an event goes through Filter before it reaches the SDK, while a crash line reaches the SDK as
 * given. Start raises the saved launch count and asks for a dependency check; the answer is posted
 * to the main thread, where OnDependenciesChecked initializes the default app and reports the
 * launch as the first event of that path.
 */
#include "ads/analytics/OrbAnalytics.h"

#include <string>

#include "ads/analytics/EventNameFilter.h"
#include "engine/object/Messages.h"
#include "engine/runtime/Engine.h"
#include "sdks/Sdks.h"

namespace OrbAds {

namespace {

constexpr const char* SessionKey = "Session";

Sdks::AnalyticsSdk& AnalyticsService() {
    return Sdks::Analytics(Engine::Runtime::Current());
}

}  // namespace

void LogAdsEvent(const std::string& name) {
    OrbAnalytics::Instance()->LogEvent(name);
}

void OrbAnalytics::DeclareMessages(Engine::MessageTable& table) {
    table.Add("LogEvent", &OrbAnalytics::LogEvent);
    table.Add("CrashlyticsEvent", &OrbAnalytics::CrashlyticsEvent);
}

void OrbAnalytics::Start() {
    Engine::Prefs& prefs = Engine::Runtime::Current().GetPrefs();
    // Raised before the check is asked for, so the number read in OnDependenciesChecked already
    // includes this launch.
    prefs.Increment(SessionKey);
    InitCrashlytics();
}

void OrbAnalytics::LogEvent(const std::string& str) {
    const std::string name = Filter(str);
    AnalyticsService().LogEvent(name);
    Engine::LogInfo(name);
}

void OrbAnalytics::CrashlyticsEvent(const std::string& str) {
    const std::string filtered = Filter(str);
    // The SDK gets the raw text; the filtered form goes to the engine log alone.
    AnalyticsService().CrashLog(str);
    Engine::LogInfo(filtered);
}

void OrbAnalytics::InitCrashlytics() {
    Engine::MainThreadQueue& mainThread = Engine::Runtime::Current().MainThread();
    Engine::Ref<OrbAnalytics> self(*this);
    // The SDK answers on a thread of its own; prefs and the log belong to the main thread.
    AnalyticsService().CheckAndFixDependencies([&mainThread, self](Sdks::DependencyStatus status) {
        mainThread.Post([self, status] {
            // The component may be destroyed before the posted call runs, so the reference is
            // tested there, on the main thread.
            if (self) {
                self->OnDependenciesChecked(status);
            }
        });
    });
    AnalyticsService().SetLogLevel(Sdks::SdkLogLevel::Debug);
}

void OrbAnalytics::OnDependenciesChecked(Sdks::DependencyStatus status) {
    if (status != Sdks::DependencyStatus::Available) {
        Engine::LogError("Could not resolve all Firebase dependencies: " +
                         std::string(Sdks::DependencyStatusName(status)));
        return;
    }
    // The app is initialized before the session event is sent through it.
    AnalyticsService().InitializeDefaultApp();
    const int32_t session = Engine::Runtime::Current().GetPrefs().GetInt(SessionKey);
    // On the third launch the text is "Session 3", which Filter turns into "Session_3".
    LogEvent("Session " + std::to_string(session));
}

std::string OrbAnalytics::Filter(const std::string& str) {
    return FilterEventName(str);
}

}  // namespace OrbAds
