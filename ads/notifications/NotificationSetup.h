#pragma once

namespace Engine {
class Runtime;
}

namespace OrbAds {

// The scheduler's preparation that the controller's start and every focus gain share: the
// reminders' channel, registered on the first call of a run, and, when asked, the app's
// scheduled and displayed notifications taken away.
struct NotificationSetup {
    static constexpr const char* ChannelId = "channel_id";
    static constexpr const char* ChannelName = "Default Channel";
    static constexpr const char* ChannelDescription = "Generic notifications";

    static void Initialise(Engine::Runtime& runtime, bool cancelPending);
};

}  // namespace OrbAds
