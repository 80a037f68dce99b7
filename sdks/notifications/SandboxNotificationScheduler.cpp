/*
 * Keeps one list of notifications in memory, mirrors it to a JSON file, and takes an entry from
 * waiting to displayed to forgotten. Construction fixes the clock first, then loads the file, then
 * resumes, because resuming compares stored fire times with that clock. Schedule arms a timer, the
 * timer delivers, delivery presents an overlay, and the answer to the overlay removes the entry.
 * Timers and overlays carry an id and look the entry up again, since the list may have changed
 * meanwhile.
 */
#include "sdks/notifications/SandboxNotificationScheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/Runtime.h"
#include "sdks/Sdks.h"
#include "sdks/sandbox/StateFile.h"

namespace Sdks {

namespace {

using Milliseconds = std::chrono::milliseconds;

// What the tray shows for an icon the app left to the scheduler.
constexpr const char* DefaultIcon = "default";
// Ids are counted from 1, one per schedule, so no run comes near this; a stored id above it is
// crafted, and counting on from it would overflow. Readers that keep JSON numbers as doubles
// are still exact up to here.
constexpr NotificationId LastId = NotificationId{1} << 53;
// Stored delays and fire times may use the full 64-bit range, so a negative delay is read back as
// it was asked.
constexpr int64_t Lowest = std::numeric_limits<int64_t>::min();
constexpr int64_t Highest = std::numeric_limits<int64_t>::max();

// Keys and units must match FromJson: the delay is in whole seconds, the fire time in milliseconds
// since the epoch, so 1.5 s after the epoch is stored as 1500.
nlohmann::json ToJson(const ScheduledNotification& notification) {
    const NotificationRequest& request = notification.Request;
    return {{"id", notification.Id},
            {"title", request.Title},
            {"text", request.Text},
            {"delay", request.Delay.count()},
            {"smallIcon", request.SmallIcon},
            {"largeIcon", request.LargeIcon},
            {"data", request.Data},
            {"channel", request.Channel},
            {"fireTime", notification.FireTime.time_since_epoch().count()},
            {"displayed", notification.Displayed}};
}

// None when a member it cannot do without is missing or of the wrong kind.
std::optional<ScheduledNotification> FromJson(const nlohmann::json& stored) {
    if (!stored.is_object()) {
        return std::nullopt;
    }

    // A missing text reads as empty and the entry survives; a value that is not a string gives
    // nullopt, which rejects the entry below.
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto found = stored.find(key);
        if (found == stored.end()) {
            return std::string();
        }
        if (!found->is_string()) {
            return std::nullopt;
        }
        return found->get<std::string>();
    };
    const auto id = StateInteger(stored, "id", 1, LastId);
    const auto delay = StateInteger(stored, "delay", Lowest, Highest);
    const auto fireTime = StateInteger(stored, "fireTime", Lowest, Highest);
    const auto title = text("title");
    const auto body = text("text");
    const auto smallIcon = text("smallIcon");
    const auto largeIcon = text("largeIcon");
    const auto data = text("data");
    const auto channel = text("channel");
    const auto displayed = stored.find("displayed");
    if (!id || !delay || !fireTime || !title || !body || !smallIcon || !largeIcon || !data ||
        !channel || (displayed != stored.end() && !displayed->is_boolean())) {
        return std::nullopt;
    }
    ScheduledNotification notification;
    notification.Id = *id;
    // The braces fill NotificationRequest in the order its members are declared. Most are strings,
    // so a swapped pair would still compile.
    notification.Request = {*title, *body,   std::chrono::seconds(*delay), *smallIcon, *largeIcon,
                            *data,  *channel};
    notification.FireTime = WallTime(Milliseconds(*fireTime));
    // A missing flag means not yet displayed. The test against end() comes first because that
    // iterator must not be read.
    notification.Displayed = displayed != stored.end() && displayed->get<bool>();
    return notification;
}

std::string Describe(const ScheduledNotification& notification) {
    return "notification " + std::to_string(notification.Id) + " (\"" + notification.Request.Title +
           "\": \"" + notification.Request.Text + "\")";
}

}  // namespace

NotificationScheduler& Notifications(Engine::Runtime& runtime) {
    return AttachedOrSandbox<NotificationScheduler, SandboxNotificationScheduler>(runtime);
}

SandboxNotificationScheduler::SandboxNotificationScheduler(Engine::Runtime& runtime,
                                                           Clock wallClock)
    : _runtime(runtime) {
    const auto wallNow = wallClock ? wallClock() : std::chrono::system_clock::now();
    // Made 10 s into the run at 12:00:10.000, the scheduler puts the start at 12:00:00.000; when
    // the runtime has reached 25 s, Now() gives 12:00:25.000.
    const auto sinceStart =
        Milliseconds(std::llround(_runtime.GetTime().UnscaledTimeSinceStart() * 1000.0));
    _startedAt = std::chrono::floor<Milliseconds>(wallNow) - sinceStart;
    Load();
    Resume();
}

// Saves nothing, so what is in the tray stays in the file as displayed and the next scheduler
// shows it again. Timers are not cancelled here; they find _life expired and do nothing.
SandboxNotificationScheduler::~SandboxNotificationScheduler() {
    for (const Entry& entry : _entries) {
        if (entry.Overlay) {
            _runtime.GetPresenter().Close(entry.Overlay);
        }
    }
}

// Works from the fixed start, so a change to the system clock during the run does not move any
// fire time.
WallTime SandboxNotificationScheduler::Now() const {
    return _startedAt +
           Milliseconds(std::llround(_runtime.GetTime().UnscaledTimeSinceStart() * 1000.0));
}

std::filesystem::path SandboxNotificationScheduler::StateFile() const {
    return _runtime.Options().DataDir / "notifications.json";
}

void SandboxNotificationScheduler::RegisterChannel(const NotificationChannel& channel) {
    if (channel.Id.empty()) {
        _runtime.GetLog().Warning("A notification channel without an id was not registered");
        return;
    }
    if (HasChannel(channel.Id)) {
        return;
    }
    _channels.push_back(channel);
    _runtime.GetLog().Info("Notification channel \"" + channel.Id + "\" (\"" + channel.Name +
                           "\", " + NotificationImportanceName(channel.Importance) +
                           " importance) registered");
}

bool SandboxNotificationScheduler::HasChannel(const std::string& id) const {
    return Channel(id).has_value();
}

// Returns a copy, which stays valid when a later registration makes _channels reallocate.
std::optional<NotificationChannel> SandboxNotificationScheduler::Channel(
    const std::string& id) const {
    auto found = std::find_if(_channels.begin(), _channels.end(),
                              [&](const NotificationChannel& channel) { return channel.Id == id; });
    return found == _channels.end() ? std::nullopt : std::make_optional(*found);
}

NotificationId SandboxNotificationScheduler::Schedule(const NotificationRequest& request) {
    // This only warns: the notification is scheduled all the same.
    if (!HasChannel(request.Channel)) {
        _runtime.GetLog().Warning("Notification \"" + request.Title +
                                  "\" is scheduled on the unregistered channel \"" +
                                  request.Channel + "\"; a phone would not show it");
    }
    Entry entry;
    entry.Notification.Id = _nextId++;
    entry.Notification.Request = request;
    // A delay of -5 s gives a fire time of now; 90 s asked at 12:00:00.000 gives 12:01:30.000.
    entry.Notification.FireTime = Now() + std::max(request.Delay, std::chrono::seconds(0));
    TraceAction("schedule", entry.Notification);
    _entries.push_back(std::move(entry));
    // Armed after the push, on the stored entry, because Arm writes the timer's id into it and
    // CancelAll needs that id later.
    Arm(_entries.back());
    Save();
    return _entries.back().Notification.Id;
}

void SandboxNotificationScheduler::CancelAll() {
    if (_entries.empty()) {
        return;
    }
    std::vector<Entry> cancelled;
    // The list is emptied before any overlay is closed, so an answer that still comes for one of
    // them finds no entry and does nothing.
    cancelled.swap(_entries);
    SandboxScheduler& timers = SandboxScheduler::For(_runtime);
    for (const Entry& entry : cancelled) {
        // Zero means there is none: a waiting entry has a timer, a presented one has an overlay.
        if (entry.Timer) {
            timers.Cancel(entry.Timer);
        }
        if (entry.Overlay) {
            _runtime.GetPresenter().Close(entry.Overlay);
        }
        TraceAction("cancel", entry.Notification);
    }
    // The list is written empty but nextId is kept, so the ids of cancelled notifications are not
    // given out again.
    Save();
}

std::vector<ScheduledNotification> SandboxNotificationScheduler::Pending() const {
    return Where(false);
}

std::vector<ScheduledNotification> SandboxNotificationScheduler::Displayed() const {
    return Where(true);
}

// Splits the one list by its flag and returns copies in list order.
std::vector<ScheduledNotification> SandboxNotificationScheduler::Where(bool displayed) const {
    std::vector<ScheduledNotification> found;
    for (const Entry& entry : _entries) {
        if (entry.Notification.Displayed == displayed) {
            found.push_back(entry.Notification);
        }
    }
    return found;
}

void SandboxNotificationScheduler::Load() {
    std::optional<nlohmann::json> document = ReadStateFile(StateFile());
    if (!document) {
        return;  // nothing was ever scheduled
    }
    if (!ReadEntries(*document)) {
        _entries.clear();
        _runtime.GetLog().Warning("The notification state in " + StateFile().string() +
                                  " could not be read; every scheduled and displayed "
                                  "notification it held is lost, and it starts empty");
        // Writes the empty state over the unreadable one, so the next start does not meet it
        // again.
        Save();
    }
}

// The file fails as a whole when it is not an object, has no notification array or has a bad
// nextId. A single bad entry is dropped and the others are kept.
bool SandboxNotificationScheduler::ReadEntries(const nlohmann::json& document) {
    if (!document.is_object()) {
        return false;
    }
    auto stored = document.find("notifications");
    if (stored == document.end() || !stored->is_array()) {
        return false;
    }
    std::optional<int64_t> next = 1;
    if (document.contains("nextId")) {
        // The upper bound is one past LastId because the counter names the next id, not the last
        // one given.
        next = StateInteger(document, "nextId", 1, LastId + 1);
        if (!next) {
            return false;
        }
    }
    bool dropped = false;
    for (size_t i = 0; i < stored->size(); ++i) {
        std::optional<ScheduledNotification> notification = FromJson((*stored)[i]);
        // Ids must be unique, as Deliver and Forget work by id alone; of two entries with the same
        // id the first is kept.
        if (!notification || Find(notification->Id)) {
            _runtime.GetLog().Warning(
                "Stored notification " + std::to_string(i + 1) + " in " + StateFile().string() +
                " could not be read: " + (*stored)[i].dump() + "; it is dropped");
            dropped = true;
            continue;
        }
        _nextId = std::max(_nextId, notification->Id + 1);
        _entries.push_back({*notification});
    }
    // Stored ids 3 and 7 leave the counter at 8. A stored nextId of 12 raises it to 12, so ids of
    // forgotten entries stay unused; one of 5 leaves it at 8.
    _nextId = std::max(_nextId, *next);
    // Saved once, after the loop: Save writes the whole list and the counter, and both are
    // complete only here.
    if (dropped) {
        Save();
    }
    return true;
}

// Rewrites the whole file, so it has to follow each change to the entries. Timer and overlay ids
// are left out because they belong to this run; Resume makes new ones.
void SandboxNotificationScheduler::Save() {
    nlohmann::json stored = nlohmann::json::array();
    for (const Entry& entry : _entries) {
        stored.push_back(ToJson(entry.Notification));
    }
    if (!WriteStateFile(StateFile(), {{"nextId", _nextId}, {"notifications", stored}})) {
        _runtime.GetLog().Error("Could not keep the scheduled notifications in " +
                                StateFile().string() + "; they hold for this run only");
    }
}

void SandboxNotificationScheduler::Resume() {
    const WallTime now = Now();
    bool changed = false;
    // Each reference points into _entries, so nothing in this loop may add or remove an entry.
    for (Entry& entry : _entries) {
        if (entry.Notification.Displayed) {
            Present(entry);  // still in the tray from an earlier run
        } else if (entry.Notification.FireTime <= now) {
            // Due at 12:00 with the scheduler made at 12:30, it is delivered at 12:30. The flag is
            // saved below, so the next start shows it again without a second "deliver" record.
            entry.Notification.Displayed = true;
            changed = true;
            TraceAction("deliver", entry.Notification);
            Present(entry);
        } else {
            Arm(entry);
        }
    }
    if (changed) {
        Save();
    }
}

void SandboxNotificationScheduler::Arm(Entry& entry) {
    // In seconds with a fraction: 1500 ms left gives 1.5.
    const double delay = std::chrono::duration<double>(entry.Notification.FireTime - Now()).count();
    // The id is captured, not the entry's address, which changes when the vector grows. The weak
    // pointer is checked before `this` is touched.
    entry.Timer = SandboxScheduler::For(_runtime).OnMain(
        delay, [this, life = std::weak_ptr<const bool>(_life), id = entry.Notification.Id] {
            if (life.lock()) {
                Deliver(id);
            }
        });
}

void SandboxNotificationScheduler::Deliver(NotificationId id) {
    Entry* entry = Find(id);
    // The entry may have been removed since the timer was armed, and one already displayed must
    // not be presented twice.
    if (!entry || entry->Notification.Displayed) {
        return;
    }
    // The timer has run, so its id is cleared and CancelAll will not try to cancel it.
    entry->Timer = 0;
    entry->Notification.Displayed = true;
    TraceAction("deliver", entry->Notification);
    Present(*entry);
    Save();
}

void SandboxNotificationScheduler::Present(Entry& entry) {
    const ScheduledNotification& notification = entry.Notification;
    const NotificationRequest& request = notification.Request;
    Engine::Overlay overlay{Engine::OverlayKind::Notification, request.Title, request.Text, {}};
    overlay.Details["id"] = notification.Id;
    overlay.Details["channel"] = request.Channel;
    // Name and importance are added only for a channel registered by now. Resume runs inside the
    // constructor, before any channel can be registered, so what it presents carries the channel's
    // id alone.
    if (std::optional<NotificationChannel> channel = Channel(request.Channel)) {
        overlay.Details["channelName"] = channel->Name;
        overlay.Details["importance"] = NotificationImportanceName(channel->Importance);
    }
    overlay.Details["smallIcon"] = request.SmallIcon.empty() ? DefaultIcon : request.SmallIcon;
    overlay.Details["largeIcon"] = request.LargeIcon.empty() ? DefaultIcon : request.LargeIcon;
    overlay.Details["data"] = request.Data;
    // Opened or swiped away, it leaves the tray.
    entry.Overlay = _runtime.GetPresenter().Show(
        std::move(overlay),
        [this, life = std::weak_ptr<const bool>(_life), id = notification.Id](int answer) {
            if (!life.lock()) {
                return;
            }
            if (Entry* taken = Find(id)) {
                // An answer of zero or more means opened, a negative one dismissed. The log line
                // comes before Forget, which erases the entry that `taken` points to.
                _runtime.GetLog().Info("The user " +
                                       std::string(answer >= 0 ? "opened " : "dismissed ") +
                                       Describe(taken->Notification));
                taken->Overlay = 0;
                Forget(id);
            }
        });
}

// Drops the entry from memory and file without a trace record; an id that is not there leaves the
// list as it was.
void SandboxNotificationScheduler::Forget(NotificationId id) {
    std::erase_if(_entries, [id](const Entry& entry) { return entry.Notification.Id == id; });
    Save();
}

// The pointer holds only until _entries gains or loses an entry, so callers look it up anew and do
// not store it.
SandboxNotificationScheduler::Entry* SandboxNotificationScheduler::Find(NotificationId id) {
    auto found = std::find_if(_entries.begin(), _entries.end(),
                              [id](const Entry& entry) { return entry.Notification.Id == id; });
    return found == _entries.end() ? nullptr : &*found;
}

// Records the delay as it was asked, not the time left, so a delivery after a restart shows the
// same delay as its "schedule" record.
void SandboxNotificationScheduler::TraceAction(const char* action,
                                               const ScheduledNotification& notification) {
    const NotificationRequest& request = notification.Request;
    _runtime.GetTrace().Record("notification", {{"action", action},
                                                {"title", request.Title},
                                                {"text", request.Text},
                                                {"delay", request.Delay.count()},
                                                {"id", notification.Id},
                                                {"channel", request.Channel}});
}

}  // namespace Sdks
