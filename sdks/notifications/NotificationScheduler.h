#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Sdks {

// How strongly the system announces a channel's notifications (Android's importance levels).
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
// "none", "min", "low", "default", "high".
const char* NotificationImportanceName(NotificationImportance importance);

// A notification channel: the user's switch and the system's sound and heads-up rules for a
// family of notifications.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
};

// What the app asks to be shown later.
struct NotificationRequest {
    std::string Title;
    std::string Text;
    // From the moment of the call; a negative delay fires at once.
    std::chrono::seconds Delay{0};
    // Resource names; empty means the scheduler's default icons.
    std::string SmallIcon;
    std::string LargeIcon;
    // Handed back to the app when the user opens the notification.
    std::string Data;
    std::string Channel;
};

using NotificationId = int64_t;
// Wall-clock time, to the millisecond, as the system's alarm keeps it.
using WallTime = std::chrono::sys_time<std::chrono::milliseconds>;

struct ScheduledNotification {
    NotificationId Id = 0;
    NotificationRequest Request;
    WallTime FireTime{};
    // It fell due and is in the system tray.
    bool Displayed = false;
};

// The platform's local notification scheduler, as the app uses it. Main thread only.
class NotificationScheduler {
public:
    virtual ~NotificationScheduler() = default;

    // Registering an id that is already registered changes nothing.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual bool HasChannel(const std::string& id) const = 0;
    // Takes away every notification of the app, scheduled or displayed.
    virtual void CancelAll() = 0;
    // Fires at the local time of the call plus the delay.
    virtual NotificationId Schedule(const NotificationRequest& request) = 0;

    // For tests and tools: what is still to fire, and what is in the tray.
    virtual std::vector<ScheduledNotification> Pending() const = 0;
    virtual std::vector<ScheduledNotification> Displayed() const = 0;
};

}  // namespace Sdks
