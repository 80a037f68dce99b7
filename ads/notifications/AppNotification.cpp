/*
 * Ties reminders to application focus. Losing focus draws a random text from the asset and hands
 * it to the runtime's scheduler, and regaining focus has NotificationSetup cancel what is
 * scheduled. The drawn text and its index stay in reflected fields.
 */
#include "ads/notifications/AppNotification.h"

#include "ads/notifications/NotificationSetup.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "sdks/Sdks.h"

namespace OrbAds {

void AppNotification::Reflect(Engine::Reflector& reflector) {
    reflector.Field("messeges", messeges);
    reflector.Field("messege", messege);
    reflector.Field("index", index);
}

void AppNotification::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        NotificationSetup::Initialise(Engine::Runtime::Current(), true);
    } else {
        SendReminder();
    }
}

void AppNotification::SendReminder() {
    if (!messeges) {
        // Focus can be lost many times in a run, so the flag limits this error to one per
        // component.
        if (!_reportedMissingTexts) {
            _reportedMissingTexts = true;
            Engine::LogError("AppNotification on " + GetGameObject().Name() +
                             ": no reminder texts asset is set; no reminder will be scheduled");
        }
        return;
    }
    const auto count = static_cast<int32_t>(messeges->Notifications.size());
    if (count == 0) {
        return;
    }
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // The result indexes the list unchecked, so it must stay below count: three texts allow 0 to
    // 2.
    index = runtime.GetRandom().Range(0, count);
    messege = messeges->Notifications[index];
    Sdks::Notifications(runtime).Schedule({runtime.Application().ProductName, messege,
                                           ReminderDelay, "", "", "",
                                           NotificationSetup::ChannelId});
}

}  // namespace OrbAds
