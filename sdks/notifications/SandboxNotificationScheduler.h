#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/present/Presenter.h"
#include "sdks/notifications/NotificationScheduler.h"
#include "sdks/sandbox/SandboxScheduler.h"

namespace Engine {
class Runtime;
}

namespace Sdks {

// The local notification scheduler of this platform. What is scheduled or in the tray is kept
// in notifications.json in the data folder, so it outlives the run as the phone's alarms do.
// Its clock is the wall-clock time at which the runtime started plus the runtime's real time
// since then, so a headless run that simulates hours sees them pass. A notification that
// falls due while the app runs is delivered to the presenter and is in the tray from then on,
// until it is opened, dismissed or cancelled. When the scheduler is next made, one that fell
// due while the app was closed is delivered, and the tray left from earlier runs is shown
// again. Channels last for the run. Every schedule, cancel and delivery is traced as a
// "notification" record. Main thread only.
class SandboxNotificationScheduler final : public NotificationScheduler {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `wallClock` is read once, to learn when the runtime started; none means the system clock.
    explicit SandboxNotificationScheduler(Engine::Runtime& runtime, Clock wallClock = {});
    // Takes its overlays away: nothing answers once the scheduler is gone. The file stays.
    ~SandboxNotificationScheduler() override;

    SandboxNotificationScheduler(const SandboxNotificationScheduler&) = delete;
    SandboxNotificationScheduler& operator=(const SandboxNotificationScheduler&) = delete;

    void RegisterChannel(const NotificationChannel& channel) override;
    bool HasChannel(const std::string& id) const override;
    void CancelAll() override;
    NotificationId Schedule(const NotificationRequest& request) override;
    std::vector<ScheduledNotification> Pending() const override;
    std::vector<ScheduledNotification> Displayed() const override;

    // The registered channel of that id, if any.
    std::optional<NotificationChannel> Channel(const std::string& id) const;
    // The scheduler's local time now.
    WallTime Now() const;
    std::filesystem::path StateFile() const;

private:
    struct Entry {
        ScheduledNotification Notification;
        SandboxScheduler::TaskId Timer = 0;
        Engine::OverlayId Overlay = 0;
    };

    void Load();
    // Reads the stored entries; false when the file as a whole could not be read.
    bool ReadEntries(const nlohmann::json& document);
    void Save();
    // What the tray and the alarms hold at start: due ones delivered, the rest armed.
    void Resume();
    void Arm(Entry& entry);
    void Deliver(NotificationId id);
    void Present(Entry& entry);
    void Forget(NotificationId id);
    Entry* Find(NotificationId id);
    void TraceAction(const char* action, const ScheduledNotification& notification);
    std::vector<ScheduledNotification> Where(bool displayed) const;

    Engine::Runtime& _runtime;
    WallTime _startedAt;
    // Timers and overlay answers check this, so none reaches a scheduler that is gone.
    std::shared_ptr<const bool> _life = std::make_shared<const bool>(true);
    std::vector<NotificationChannel> _channels;
    std::vector<Entry> _entries;
    NotificationId _nextId = 1;
};

}  // namespace Sdks
