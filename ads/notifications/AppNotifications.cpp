/*
 * Registers the list of reminder texts with reflection under the name Notifications.
 */
#include "ads/notifications/AppNotifications.h"

#include "engine/reflect/Reflector.h"

namespace OrbAds {

void AppNotifications::Reflect(Engine::Reflector& reflector) {
    reflector.Field("Notifications", Notifications);
}

}  // namespace OrbAds
