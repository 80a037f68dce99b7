#pragma once

#include <string>

#include "ads/contracts/InstanceSlot.h"
#include "engine/object/Component.h"

namespace Sdks {
enum class DependencyStatus;
}

namespace OrbAds {

// The one gateway for analytics events and crash-log lines. Counts launches in "Session" and
// starts the analytics SDK.
class OrbAnalytics : public Engine::Component {
    ENGINE_TYPE("OrbAds.OrbAnalytics")
public:
    static Engine::Ref<OrbAnalytics> Instance() { return _Instance.RegisteredOrSearch(); }

    void DeclareMessages(Engine::MessageTable& table) override;

    // Reports one event named by the filtered text; any text is accepted.
    void LogEvent(const std::string& str);
    // Adds the text, unfiltered, to the crash reporter's log.
    void CrashlyticsEvent(const std::string& str);
    // Starts the SDK: the dependency check, answered later on another thread and finished on
    // the main thread.
    void InitCrashlytics();

protected:
    void Awake() override { _Instance.Claim(*this); }
    void Start() override;

private:
    static std::string Filter(const std::string& str);
    void OnDependenciesChecked(Sdks::DependencyStatus status);

    static inline InstanceSlot<OrbAnalytics> _Instance;
};

// An ads event, through the scene's analytics gateway.
void LogAdsEvent(const std::string& name);

}  // namespace OrbAds
