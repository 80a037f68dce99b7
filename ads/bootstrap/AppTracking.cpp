/*
 * Requests tracking permission on iOS and logs the answer. Start schedules the request unless
 * Manual is set, in which case it waits for a call to ShowTracking, directly or by its message
 * name. Both ways end in ShowTracking, so the platform check is made there.
 */
#include "ads/bootstrap/AppTracking.h"

#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "sdks/Sdks.h"

namespace OrbAds {

void AppTracking::Reflect(Engine::Reflector& reflector) {
    reflector.Field("DelayInTracking", DelayInTracking);
    reflector.Field("Manual", Manual);
}

void AppTracking::DeclareMessages(Engine::MessageTable& table) {
    table.Add("ShowTracking", &AppTracking::ShowTracking);
}

void AppTracking::Awake() {
    _Instance = this;
}

void AppTracking::Start() {
    if (!Manual) {
        StartRoutine(TrackAfterDelay());
    }
}

Engine::Routine AppTracking::TrackAfterDelay() {
    // With DelayInTracking at 2, the request follows two seconds after Start.
    co_await Engine::WaitSeconds{DelayInTracking};
    ShowTracking();
}

void AppTracking::ShowTracking() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    if (runtime.Application().Platform != Engine::Platform::IOS) {
        Engine::LogInfo("AppTracking: the tracking permission is an iOS prompt; nothing to ask");
        return;
    }
    // The answer is logged and changes no state here.
    Sdks::Popups(runtime).RequestTrackingAuthorization([](Sdks::TrackingAuthorization answer) {
        Engine::LogInfo(std::string("AppTracking: tracking ") +
                        Sdks::TrackingAuthorizationName(answer));
    });
}

}  // namespace OrbAds
