#include "ads/notifications/NotificationSetup.h"

#include "engine/runtime/Runtime.h"
#include "sdks/Sdks.h"

namespace OrbAds {

void NotificationSetup::Initialise(Engine::Runtime& runtime, bool cancelPending) {
    Sdks::NotificationScheduler& scheduler = Sdks::Notifications(runtime);
    // The scheduler belongs to the runtime, so what it has registered is what this run did.
    if (!scheduler.HasChannel(ChannelId)) {
        scheduler.RegisterChannel(
            {ChannelId, ChannelName, ChannelDescription, Sdks::NotificationImportance::High});
    }
    if (cancelPending) {
        scheduler.CancelAll();
    }
}

}  // namespace OrbAds
