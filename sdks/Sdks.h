#pragma once

#include <memory>

#include "engine/runtime/Runtime.h"
#include "sdks/analytics/AnalyticsSdk.h"
#include "sdks/consent/ConsentSdk.h"
#include "sdks/notifications/NotificationScheduler.h"
#include "sdks/popups/PopupService.h"

namespace Sdks {

namespace AdMob {
class AdMobSdk;
}
namespace LevelPlay {
class LevelPlaySdk;
}
namespace Max {
class MaxSdk;
}

// The phone services attached to a runtime. When nothing else was attached, the first use
// attaches the service's sandbox, which follows the runtime's sandbox profile.
AnalyticsSdk& Analytics(Engine::Runtime& runtime);
ConsentSdk& Consent(Engine::Runtime& runtime);
PopupService& Popups(Engine::Runtime& runtime);
AdMob::AdMobSdk& AdMobAds(Engine::Runtime& runtime);
LevelPlay::LevelPlaySdk& LevelPlayAds(Engine::Runtime& runtime);
Max::MaxSdk& MaxAds(Engine::Runtime& runtime);
NotificationScheduler& Notifications(Engine::Runtime& runtime);

// Puts a service (a sandbox made by hand, a test's double) in place of any attached one.
template <class Service>
void Attach(Engine::Runtime& runtime, std::shared_ptr<Service> service) {
    runtime.Extensions().Set<Service>(std::move(service));
}

// The attached service; when there is none, a new Sandbox made for the runtime and attached.
template <class Service, class Sandbox>
Service& AttachedOrSandbox(Engine::Runtime& runtime) {
    if (auto attached = runtime.Extensions().Get<Service>()) {
        return *attached;
    }
    auto sandbox = std::make_shared<Sandbox>(runtime);
    runtime.Extensions().Set<Service>(sandbox);
    return *sandbox;
}

// The attached service as its concrete type, or none when another kind is attached.
template <class Concrete, class Service>
std::shared_ptr<Concrete> AttachedAs(Engine::Runtime& runtime) {
    return std::dynamic_pointer_cast<Concrete>(runtime.Extensions().Get<Service>());
}

}  // namespace Sdks
