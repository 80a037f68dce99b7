/*
 * Checks that the sandbox notification scheduler presents notifications when they fall due, keeps
 * them across restarts and traces each change. Apart from the first test, each attaches a
 * scheduler whose wall clock is a fixed start time, and the driver's simulated time then carries
 * it forward. RestartAfter begins a later run that picks up what the earlier one left in
 * notifications.json, and the scheduler of the earlier run must not be used after it. Trace
 * records, log lines and overlays belong to the current run, which lets a test tell a new delivery
 * from a restored one.
 */
#include "sdks/notifications/SandboxNotificationScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sdks/Sdks.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using namespace std::chrono_literals;
using Engine::OverlayKind;
using Sdks::NotificationImportance;
using Sdks::SandboxNotificationScheduler;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// 2024-03-01 12:00:00 UTC.
const std::chrono::system_clock::time_point LaunchTime{1709294400s};

class SandboxNotificationSchedulerTest : public EngineTests::EngineFixture {
protected:
    // The scheduler of this run, whose runtime started at `startedAt` on the wall clock.
    SandboxNotificationScheduler& Attach(std::chrono::system_clock::time_point startedAt) {
        // The clock returns the same moment however often it is read, so any later time the
        // scheduler works with has to come from the engine's own time.
        auto scheduler = std::make_shared<SandboxNotificationScheduler>(
            Runtime(), [startedAt] { return startedAt; });
        // Attached under the base type, where Notifications looks it up. The runtime shares
        // ownership, which keeps the returned reference valid after the local pointer is gone.
        Sdks::Attach<Sdks::NotificationScheduler>(Runtime(), scheduler);
        return *scheduler;
    }
    SandboxNotificationScheduler& Attach() { return Attach(LaunchTime); }
    // A new run of the game that starts `later` after the first one did.
    SandboxNotificationScheduler& RestartAfter(std::chrono::seconds later) {
        // `later` counts from LaunchTime and not from the previous run: RestartAfter(4h) followed
        // by RestartAfter(5h) are runs one hour apart.
        Restart();
        return Attach(LaunchTime + later);
    }

    // The fields are filled by position, so reordering NotificationRequest affects this line. The
    // channel is named but not registered; a test that needs it registers it first.
    static Sdks::NotificationRequest Reminder(std::string text, std::chrono::seconds delay = 3h) {
        return {"Glimmo Encore", std::move(text), delay, "", "", "", "channel_id"};
    }

    // "action:text delay" of every notification record.
    std::vector<std::string> Records() {
        std::vector<std::string> records;
        for (const auto& record : Driver().TraceRecords().OfKind("notification")) {
            const auto& fields = record.Fields;
            // The delay must be stored as a JSON number, in seconds: the default 3h reads as
            // 10800.
            EXPECT_TRUE(fields["delay"].is_number());
            records.push_back(fields["action"].get<std::string>() + ":" +
                              fields["text"].get<std::string>() + " " +
                              std::to_string(fields["delay"].get<int64_t>()));
        }
        return records;
    }
    // Returns copies, with overlays of other kinds left out, so the result can be kept after an
    // overlay closes.
    std::vector<Engine::HeadlessPresenter::Shown> OpenNotifications() {
        std::vector<Engine::HeadlessPresenter::Shown> open;
        for (const auto& shown : Driver().Presenter().OpenOverlays()) {
            if (shown.Content.Kind == OverlayKind::Notification) {
                open.push_back(shown);
            }
        }
        return open;
    }
    // Gives an empty string when the file does not exist, which the JSON parse in the tests would
    // then reject.
    std::string StateFileText() {
        std::ifstream in(Data.Path / "notifications.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(SandboxNotificationSchedulerTest, AttachesOnFirstUseAndKeepsTheSameScheduler) {
    Sdks::NotificationScheduler& first = Sdks::Notifications(Runtime());
    // Compares addresses: the second call must find the first scheduler and not make another.
    EXPECT_EQ(&first, &Sdks::Notifications(Runtime()));
    // The inner parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_NE(
        (Sdks::AttachedAs<SandboxNotificationScheduler, Sdks::NotificationScheduler>(Runtime())),
        nullptr);
}

TEST_F(SandboxNotificationSchedulerTest, ASchedulePendsAtTheCallsTimePlusTheDelayAcrossRestarts) {
    Driver().Advance(2);
    // Two seconds have already been simulated, so the start time given here is two seconds on as
    // well. One more second of frames makes the call's time LaunchTime + 3 s, and the notification
    // due at LaunchTime + 3 h + 3 s.
    SandboxNotificationScheduler& scheduler = Attach(LaunchTime + 2s);
    scheduler.RegisterChannel(
        {"channel_id", "Default Channel", "Generic notifications", NotificationImportance::High});
    Driver().Advance(1);
    Sdks::NotificationRequest request = Reminder("Come back");
    request.SmallIcon = "icon_small";
    request.Data = "from:focus";
    const Sdks::NotificationId id = scheduler.Schedule(request);

    ASSERT_THAT(scheduler.Pending(), SizeIs(1));
    // The clock started when the runtime did; a second of frames later it reads a second on.
    EXPECT_NEAR(std::chrono::duration<double>(scheduler.Pending()[0].FireTime.time_since_epoch() -
                                              (LaunchTime + 3h).time_since_epoch())
                    .count(),
                3.0, 0.05);
    EXPECT_THAT(Records(), ElementsAre("schedule:Come back 10800"));
    EXPECT_THAT(scheduler.Displayed(), IsEmpty());

    // An hour after that launch the alarm is still set, with all it was given.
    SandboxNotificationScheduler& next = RestartAfter(1h);
    // Checked before indexing, as an empty list would make the next line invalid.
    ASSERT_THAT(next.Pending(), SizeIs(1));
    const Sdks::ScheduledNotification kept = next.Pending()[0];
    EXPECT_EQ(kept.Id, id);
    EXPECT_EQ(kept.Request.Title, "Glimmo Encore");
    EXPECT_EQ(kept.Request.Text, "Come back");
    EXPECT_EQ(kept.Request.Delay, 3h);
    EXPECT_EQ(kept.Request.SmallIcon, "icon_small");
    EXPECT_EQ(kept.Request.Data, "from:focus");
    EXPECT_EQ(kept.Request.Channel, "channel_id");
    // Restoring a pending notification is neither traced nor presented; only scheduling and
    // delivery are.
    EXPECT_THAT(Records(), IsEmpty());
    EXPECT_THAT(OpenNotifications(), IsEmpty());
    EXPECT_GT(next.Schedule(Reminder("Another")), id) << "ids stay unique across runs";
}

TEST_F(SandboxNotificationSchedulerTest, OneThatFallsDueWhileRunningIsPresentedAndStaysInTheTray) {
    SandboxNotificationScheduler& scheduler = Attach();
    scheduler.RegisterChannel(
        {"channel_id", "Default Channel", "Generic notifications", NotificationImportance::High});
    scheduler.Schedule(Reminder("Your mix misses you"));

    // Three simulated hours, a minute a frame, read no wall clock.
    for (int minute = 0; minute < 179; ++minute) {
        Driver().Step(60);
    }
    EXPECT_THAT(OpenNotifications(), IsEmpty());
    EXPECT_THAT(scheduler.Pending(), SizeIs(1));
    // The 180th step lands on the due time exactly, and that already counts as due.
    Driver().Step(60);

    ASSERT_THAT(OpenNotifications(), SizeIs(1));
    // Copied, because the vector it comes from is gone at the end of this statement.
    const Engine::Overlay shown = OpenNotifications()[0].Content;
    EXPECT_EQ(shown.Title, "Glimmo Encore");
    EXPECT_EQ(shown.Text, "Your mix misses you");
    EXPECT_EQ(shown.Details["channel"], "channel_id");
    EXPECT_EQ(shown.Details["importance"], "high");
    // The request left its icons empty, which the overlay shows as "default".
    EXPECT_EQ(shown.Details["smallIcon"], "default");
    EXPECT_EQ(shown.Details["largeIcon"], "default");
    // Delivery moves the notification from the pending list to the displayed one, so it is never
    // in both.
    EXPECT_THAT(scheduler.Pending(), IsEmpty());
    EXPECT_THAT(scheduler.Displayed(), SizeIs(1));
    EXPECT_THAT(Records(), ElementsAre("schedule:Your mix misses you 10800",
                                       "deliver:Your mix misses you 10800"));

    // It is still in the tray after a restart; opening it takes it out.
    SandboxNotificationScheduler& next = RestartAfter(4h);
    EXPECT_THAT(next.Displayed(), SizeIs(1));
    EXPECT_THAT(Records(), IsEmpty()) << "delivered once";
    // The new run has no overlays of its own yet, so the restored notification is presented again,
    // but without a second "deliver" record.
    ASSERT_THAT(OpenNotifications(), SizeIs(1));
    ASSERT_TRUE(Driver().Presenter().Answer(OpenNotifications()[0].Id, 0));
    EXPECT_THAT(next.Displayed(), IsEmpty());
    // Proves that the removal was saved too, and not only made in memory.
    EXPECT_THAT(RestartAfter(5h).Displayed(), IsEmpty());
}

TEST_F(SandboxNotificationSchedulerTest, OneThatFellDueWhileClosedIsDisplayedAtTheNextStart) {
    SandboxNotificationScheduler& scheduler = Attach();
    scheduler.Schedule(Reminder("Early", 1h));
    scheduler.Schedule(Reminder("Late", 5h));

    // At 3h the one due at 1h is overdue and the one due at 5h has two hours left.
    SandboxNotificationScheduler& next = RestartAfter(3h);
    ASSERT_THAT(next.Displayed(), SizeIs(1));
    EXPECT_EQ(next.Displayed()[0].Request.Text, "Early");
    ASSERT_THAT(next.Pending(), SizeIs(1));
    // The "schedule" records belonged to the first run. The delay in the record is the one asked
    // for, not the time that really passed.
    EXPECT_THAT(Records(), ElementsAre("deliver:Early 3600"));
    ASSERT_THAT(OpenNotifications(), SizeIs(1));
    EXPECT_EQ(OpenNotifications()[0].Content.Text, "Early");

    // The later one keeps its own time: two more hours of this run.
    Driver().Advance(2 * 3600 - 60);
    EXPECT_THAT(next.Pending(), SizeIs(1));
    Driver().Advance(61);
    EXPECT_THAT(next.Pending(), IsEmpty());
    EXPECT_THAT(Records(), ElementsAre("deliver:Early 3600", "deliver:Late 18000"));
}

TEST_F(SandboxNotificationSchedulerTest, CancelAllTakesScheduledAndDisplayedOnesAway) {
    SandboxNotificationScheduler& scheduler = Attach();
    scheduler.Schedule(Reminder("Now", 0s));
    scheduler.Schedule(Reminder("Later"));
    // Even a delay of zero is delivered by a frame and not inside Schedule, so one step is needed
    // before it is displayed.
    Driver().Step();
    ASSERT_THAT(scheduler.Displayed(), SizeIs(1));
    ASSERT_THAT(OpenNotifications(), SizeIs(1));

    scheduler.CancelAll();
    EXPECT_THAT(scheduler.Pending(), IsEmpty());
    EXPECT_THAT(scheduler.Displayed(), IsEmpty());
    EXPECT_THAT(OpenNotifications(), IsEmpty()) << "its overlay is closed";
    // Both kinds are traced as cancelled, the displayed one as well as the pending one, and the
    // order of the records is part of the check.
    EXPECT_THAT(Records(), ElementsAre("schedule:Now 0", "schedule:Later 10800", "deliver:Now 0",
                                       "cancel:Now 0", "cancel:Later 10800"));

    // Nothing comes back: not after the delay, not after a restart.
    Driver().Advance(3 * 3600 + 1);
    EXPECT_THAT(OpenNotifications(), IsEmpty());
    SandboxNotificationScheduler& next = RestartAfter(4h);
    EXPECT_THAT(next.Pending(), IsEmpty());
    EXPECT_THAT(next.Displayed(), IsEmpty());
    next.CancelAll();
    EXPECT_THAT(Records(), IsEmpty()) << "nothing to cancel, nothing traced";
}

TEST_F(SandboxNotificationSchedulerTest, AChannelIsRegisteredOnceAndLastsForTheRun) {
    SandboxNotificationScheduler& scheduler = Attach();
    EXPECT_FALSE(scheduler.HasChannel("channel_id"));
    scheduler.RegisterChannel(
        {"channel_id", "Default Channel", "Generic notifications", NotificationImportance::High});
    // Same id, other values: the second registration changes nothing, as the checks below show.
    scheduler.RegisterChannel(
        {"channel_id", "Other Name", "Other description", NotificationImportance::Low});

    ASSERT_TRUE(scheduler.HasChannel("channel_id"));
    EXPECT_EQ(scheduler.Channel("channel_id")->Name, "Default Channel");
    EXPECT_EQ(scheduler.Channel("channel_id")->Importance, NotificationImportance::High);
    int registered = 0;
    for (const auto& line : Driver().Log().Lines()) {
        // Matches any line with "registered" in it, and "unregistered" contains that too. The
        // count holds because this test schedules nothing on an unknown channel.
        registered += line.Text.find("registered") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(registered, 1);
    // Channels are not carried over with the notifications, so each run has to register them
    // again.
    EXPECT_FALSE(RestartAfter(1s).HasChannel("channel_id"));
}

TEST_F(SandboxNotificationSchedulerTest, SchedulingOnAnUnregisteredChannelWarnsAndStillSchedules) {
    SandboxNotificationScheduler& scheduler = Attach();
    scheduler.Schedule(Reminder("No channel"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning, "unregistered channel"));
    // The missing channel costs a warning, not the notification.
    EXPECT_THAT(scheduler.Pending(), SizeIs(1));
}

TEST_F(SandboxNotificationSchedulerTest, AnUnreadableStateFileIsLoggedAndReplacedWithAnEmptyOne) {
    // The first three fail at different depths: not JSON, not an object, and a list that is a
    // number. The two large ids are the highest signed and unsigned 64-bit values: one cannot be
    // counted up, the other does not fit a signed id.
    for (const char* stored :
         {"{ not json", "[1, 2]", R"({"notifications": 5})",
          // Counting on from these would overflow or hand out ids that are not ids.
          R"({"nextId": 9223372036854775807, "notifications": []})",
          R"({"nextId": 18446744073709551615, "notifications": []})",
          R"({"nextId": -4, "notifications": []})", R"({"nextId": "7", "notifications": []})"}) {
        Restart();
        // Written after the restart and before Attach, so that no scheduler is attached while the
        // file is replaced and the new one reads it on starting.
        Data.Write("notifications.json", stored);
        SandboxNotificationScheduler& scheduler = Attach();

        EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning, "is lost")) << stored;
        EXPECT_THAT(scheduler.Pending(), IsEmpty()) << stored;
        // The file is already replaced by the time the scheduler is attached, before anything has
        // been scheduled.
        EXPECT_EQ(nlohmann::json::parse(StateFileText())["notifications"], nlohmann::json::array())
            << stored;
        scheduler.Schedule(Reminder("After"));
        // Shows that the replaced file can be used: what is scheduled after the loss survives the
        // next restart.
        EXPECT_THAT(RestartAfter(1s).Pending(), SizeIs(1)) << stored;
    }
}

TEST_F(SandboxNotificationSchedulerTest, AnUnreadableEntryIsDroppedAndTheOthersKept) {
    Attach().Schedule(Reminder("Good"));
    nlohmann::json stored = nlohmann::json::parse(StateFileText());
    // The id is text instead of a number. The title is there so that the warning can be traced to
    // this entry.
    stored["notifications"].push_back({{"id", "seven"}, {"title", "Broken"}});
    stored["notifications"].push_back(stored["notifications"][0]);  // the same id twice
    for (const int64_t id : {INT64_MAX, int64_t{0}, int64_t{-5}}) {
        // A copy of the good entry with only id and text changed, so nothing but the id can be the
        // reason for dropping it. INT64_MAX would leave no id to follow it.
        nlohmann::json crafted = stored["notifications"][0];
        crafted["id"] = id;
        crafted["text"] = "Crafted";
        stored["notifications"].push_back(crafted);
    }
    Data.Write("notifications.json", stored.dump());

    SandboxNotificationScheduler& next = RestartAfter(1s);
    ASSERT_THAT(next.Pending(), SizeIs(1));
    EXPECT_EQ(next.Pending()[0].Request.Text, "Good");
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning, "Broken"));
    // Six entries are stored and one is kept: the broken one, the duplicate and the three crafted
    // ones give a warning each. The count comes before the next Schedule, which would add a
    // warning of its own for the unregistered channel.
    EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Warning), 5u);
    EXPECT_THAT(nlohmann::json::parse(StateFileText())["notifications"], SizeIs(1))
        << "the file no longer holds what was dropped";
    // Numbering goes on from the entry that was kept, so the huge id that was dropped has not
    // moved the counter.
    EXPECT_EQ(next.Schedule(Reminder("Later")), next.Pending()[0].Id + 1);
}

}  // namespace
}  // namespace AdsTests
