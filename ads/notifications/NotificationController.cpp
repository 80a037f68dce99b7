/*
 * On start, builds the notifications prefab under this component's object and then has
 * NotificationSetup prepare the scheduler, logging an error if the prefab is unset or cannot be
 * built.
 */
#include "ads/notifications/NotificationController.h"

#include "ads/notifications/NotificationSetup.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"

namespace OrbAds {

void NotificationController::Reflect(Engine::Reflector& reflector) {
    reflector.Field("NotificationsPrefab", NotificationsPrefab);
}

void NotificationController::Start() {
    Init();
}

void NotificationController::Init() {
    if (!NotificationsPrefab) {
        Engine::LogError("NotificationController on " + GetGameObject().Name() +
                         ": no notifications prefab is set; no reminders will be scheduled");
    } else if (!Engine::Instantiate(*NotificationsPrefab, &GetGameObject())) {
        // Instantiate has logged what was wrong with its content.
        Engine::LogError("NotificationController: the notifications prefab \"" +
                         NotificationsPrefab->Name() + "\" could not be instantiated");
    }
    // Runs after either error above too, so the channel is registered and old reminders are
    // cancelled even without the prefab.
    NotificationSetup::Initialise(Engine::Runtime::Current(), true);
}

}  // namespace OrbAds
