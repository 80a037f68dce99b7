#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "ads/notifications/AppNotifications.h"
#include "engine/object/Component.h"

namespace OrbAds {

// Reminds a user who left: each loss of focus schedules one reminder with a text drawn from
// the list; each gain of focus takes every reminder away again, so only a user who stays away
// for the whole delay sees one.
class AppNotification final : public Engine::Component {
    ENGINE_TYPE("OrbAds.AppNotification")
public:
    static constexpr std::chrono::seconds ReminderDelay =
        std::chrono::hours(0) + std::chrono::minutes(180) + std::chrono::seconds(0);

    std::shared_ptr<AppNotifications> messeges;
    // The text drawn for the latest reminder, and its position in the list.
    std::string messege;
    int32_t index = 0;

    void Reflect(Engine::Reflector& reflector) override;

protected:
    void OnApplicationFocus(bool hasFocus) override;

private:
    void SendReminder();

    bool _reportedMissingTexts = false;
};

}  // namespace OrbAds
