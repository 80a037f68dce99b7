/*
 * Follows a reminder from the moment the app loses focus, when one is scheduled with a drawn text,
 * to the focus gain or controller start that clears it. Tests send focus changes through the
 * driver, which reach the reminder component, and read the result from the scheduler. The
 * scheduler's content outlives a Restart(), so a test can leave a notification behind and see the
 * next run remove it. The last two fixtures repeat the path with the game's own content and with a
 * real ad taking the focus.
 */
#include "ads/notifications/AppNotification.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/bootstrap/AdsLoader.h"
#include "ads/notifications/NotificationController.h"
#include "sdks/Sdks.h"
#include "sdks/notifications/SandboxNotificationScheduler.h"
#include "tests/ads/support/AdsFixture.h"
#include "tests/ads/support/NetworkFixture.h"

namespace AdsTests {
namespace {

using namespace std::chrono_literals;
using OrbAds::AppNotification;
using OrbAds::AppNotifications;
using OrbAds::NotificationController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The texts each reminder was sent with.
std::vector<std::string> Texts(const std::vector<Sdks::ScheduledNotification>& notifications) {
    std::vector<std::string> texts;
    for (const auto& notification : notifications) {
        texts.push_back(notification.Request.Text);
    }
    return texts;
}

class AppNotificationTest : public AdsFixture {
protected:
    void Configure(Engine::HeadlessOptions&) override {
        Content.Write("app.json", R"({"productName": "Mix Night", "version": "1.0.0"})");
    }

    // An object with the reminder component over these texts (none: no asset set).
    AppNotification& Reminders(std::optional<std::vector<std::string>> texts) {
        auto& reminder = Engine::CreateGameObject("Notifications").AddComponent<AppNotification>();
        // No value leaves `messeges` null, while an empty vector gives an asset without texts.
        // Neither schedules anything, but only the null asset is logged as an error.
        if (texts) {
            reminder.messeges = std::make_shared<AppNotifications>();
            reminder.messeges->Notifications = *texts;
        }
        // One frame lets the component start before a test sends it focus changes.
        Driver().Step();
        return reminder;
    }
    Sdks::NotificationScheduler& Scheduler() { return Sdks::Notifications(Runtime()); }
};

TEST_F(AppNotificationTest, ALossOfFocusSchedulesAReminderThreeHoursAheadWithADrawnText) {
    const std::vector<std::string> texts = {"Come back", "Your mix waits", "One more beat"};
    AppNotification& reminder = Reminders(texts);

    Driver().FocusLost();

    ASSERT_THAT(Scheduler().Pending(), SizeIs(1));
    // The request is copied, so the checks below do not depend on the list that Pending()
    // returned.
    const Sdks::NotificationRequest sent = Scheduler().Pending()[0].Request;
    EXPECT_EQ(sent.Title, "Mix Night");
    // These bounds are asserted, not just expected, because the index is then used on `texts`.
    ASSERT_GE(reminder.index, 0);
    ASSERT_LT(reminder.index, 3);
    EXPECT_EQ(reminder.messege, texts[reminder.index]);
    EXPECT_EQ(sent.Text, reminder.messege);
    // Three hours: 3 * 3600 = 10800 s, the same number the trace record carries as its delay.
    EXPECT_EQ(sent.Delay, 10800s);
    EXPECT_EQ(sent.SmallIcon, "");
    EXPECT_EQ(sent.LargeIcon, "");
    EXPECT_EQ(sent.Data, "");
    EXPECT_EQ(sent.Channel, "channel_id");
    const auto records = Driver().TraceRecords().OfKind("notification");
    ASSERT_THAT(records, SizeIs(1));
    EXPECT_EQ(records[0].Fields["delay"], 10800);

    // Every text of the list is drawn in time, the last one included.
    std::set<int> drawn;
    // Each loss draws anew. If the three texts are equally likely, the chance that 60 draws miss
    // one is about 3 * (2/3)^60, less than one in a billion. Comparing the whole set also catches
    // an index outside 0 to 2.
    for (int i = 0; i < 60; ++i) {
        Driver().FocusLost();
        drawn.insert(reminder.index);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
}

TEST_F(AppNotificationTest, LossesAddUpUntilAGainCancelsThemAllAndRegistersTheChannel) {
    Reminders(std::vector<std::string>{"Come back"});

    Driver().FocusLost();
    Driver().FocusLost();
    EXPECT_THAT(Scheduler().Pending(), SizeIs(2));
    // A loss schedules without registering the channel; the gain below does that.
    EXPECT_FALSE(Scheduler().HasChannel("channel_id"));

    Driver().FocusGained();
    EXPECT_THAT(Scheduler().Pending(), IsEmpty());
    // The general interface is asked just whether a channel exists. Its name, description and
    // importance are read from the sandbox scheduler, so that type has to be fetched here.
    auto sandbox =
        Sdks::AttachedAs<Sdks::SandboxNotificationScheduler, Sdks::NotificationScheduler>(
            Runtime());
    ASSERT_NE(sandbox, nullptr);
    const std::optional<Sdks::NotificationChannel> channel = sandbox->Channel("channel_id");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->Name, "Default Channel");
    EXPECT_EQ(channel->Description, "Generic notifications");
    EXPECT_EQ(channel->Importance, Sdks::NotificationImportance::High);

    // A reminder left to fall due is taken from the tray by the next gain.
    Driver().FocusLost();
    // 10801 s, one second past the delay, so the reminder has moved from pending to displayed. The
    // gain must therefore clear both lists, not just the pending one.
    Driver().Advance(3 * 3600 + 1);
    ASSERT_THAT(Scheduler().Displayed(), SizeIs(1));
    Driver().FocusGained();
    EXPECT_THAT(Scheduler().Displayed(), IsEmpty());
}

TEST_F(AppNotificationTest, WithOneTextEveryReminderCarriesIt) {
    Reminders(std::vector<std::string>{"Only this"});
    for (int i = 0; i < 5; ++i) {
        // With no gain in between, nothing is cancelled and the five reminders pile up.
        Driver().FocusLost();
    }
    EXPECT_THAT(Texts(Scheduler().Pending()),
                ElementsAre("Only this", "Only this", "Only this", "Only this", "Only this"));
}

TEST_F(AppNotificationTest, AnEmptyListOrNoAssetSchedulesNothingAndAMissingAssetIsSaidOnce) {
    for (bool withAsset : {true, false}) {
        Restart();
        Reminders(withAsset ? std::make_optional(std::vector<std::string>{}) : std::nullopt);
        Driver().FocusLost();
        Driver().FocusLost();
        EXPECT_THAT(Scheduler().Pending(), IsEmpty()) << withAsset;
        // Two losses but one error: the missing asset is reported the first time and not again. An
        // empty list is a valid setting and logs nothing.
        EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Error), withAsset ? 0u : 1u);
    }
}

TEST_F(AppNotificationTest, AReminderOutlivesTheRunUntilTheNextRunClearsIt) {
    struct Case {
        const char* Name;
        bool ByController;
    };
    for (const Case& c : {Case{"first focus gain", false}, Case{"controller start", true}}) {
        Restart();
        Reminders(std::vector<std::string>{"Come back"});
        Driver().FocusLost();

        // This second restart is the next run. No reminder or controller has been added to it yet,
        // so what is pending here was carried over from the run before.
        Restart();
        ASSERT_THAT(Scheduler().Pending(), SizeIs(1)) << c.Name;
        EXPECT_EQ(Scheduler().Pending()[0].Request.Text, "Come back") << c.Name;
        if (c.ByController) {
            Engine::CreateGameObject("Controller").AddComponent<NotificationController>();
            // The controller clears the scheduler when it starts, without a focus change. The
            // reminder component in the other branch does so on the gain, which is why
            // FocusGained() is sent there.
            Driver().Step();
        } else {
            Reminders(std::vector<std::string>{"Come back"});
            Driver().FocusGained();
        }
        EXPECT_THAT(Scheduler().Pending(), IsEmpty()) << c.Name;
        EXPECT_TRUE(Scheduler().HasChannel("channel_id")) << c.Name;
    }
}

TEST_F(AppNotificationTest, TheControllerInstantiatesItsPrefabAsAChildAndThenClearsTheScheduler) {
    Content.Write("assets/Texts.asset.json",
                  R"({"type": "OrbAds.AppNotifications", "Notifications": ["From the prefab"]})");
    // "Texts" is a reference by name to the asset written above, so the prefab brings its own list
    // and the test sets none.
    Content.Write("templates/Reminders.template.json",
                  R"({"name": "Reminders",
                      "components": [{"type": "OrbAds.AppNotification", "messeges": "Texts"}]})");
    // A leftover from an earlier run; without it the check for an empty scheduler would pass even
    // if nothing were cleared.
    Scheduler().Schedule({"Old", "Left over", 1h, "", "", "", "channel_id"});

    Engine::GameObject& object = Engine::CreateGameObject("NotificationController");
    auto& controller = object.AddComponent<NotificationController>();
    // The prefab has to be set before the first frame, since the controller instantiates it on
    // starting and not in AddComponent; the null check below confirms that no child exists yet.
    controller.NotificationsPrefab = Runtime().GetResources().Load<Engine::Template>("Reminders");
    EXPECT_EQ(object.GetComponentInChildren<AppNotification>(), nullptr);
    Driver().Step();

    Engine::GameObject* child = World().FindObject("NotificationController/Reminders");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetComponent<AppNotification>(), nullptr);
    EXPECT_THAT(Scheduler().Pending(), IsEmpty());
    EXPECT_TRUE(Scheduler().HasChannel("channel_id"));
    // Shows that the child is live and its asset was resolved: the text sent can only have come
    // from the prefab's list.
    Driver().FocusLost();
    EXPECT_THAT(Texts(Scheduler().Pending()), ElementsAre("From the prefab"));
}

TEST_F(AppNotificationTest, AControllerWithoutItsPrefabSaysSoAndStillPreparesTheScheduler) {
    Scheduler().Schedule({"Old", "Left over", 1h, "", "", "", "channel_id"});
    Engine::CreateGameObject("NotificationController").AddComponent<NotificationController>();
    Driver().Step();
    // The missing prefab is reported but does not stop the start: the old notification still goes
    // and the channel is still registered.
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "no notifications prefab"));
    EXPECT_THAT(Scheduler().Pending(), IsEmpty());
    EXPECT_TRUE(Scheduler().HasChannel("channel_id"));
}

// The game's own content: the ads tree carries the controller, whose prefab carries the
// reminder with the shipped texts.
class GameRemindersTest : public AdsFixture {
protected:
    void Configure(Engine::HeadlessOptions& options) override {
        // Replaces the content folder with the game's, so the tree, prefab, texts and product name
        // below are the shipped ones.
        options.ContentDir = GLIMMO_CONTENT_DIR;
    }
};

TEST_F(GameRemindersTest, TheAdsTreeSendsAShippedTextUnderTheProductName) {
    Sdks::Notifications(Runtime()).Schedule({"Old", "From the last run", 1h, "", "", "", ""});
    // The test calls the loader's entry point itself to build the ads tree; the frames after it
    // give the controller and then its prefab time to start.
    OrbAds::AdsLoader::OnRuntimeInitialized();
    Driver().StepFrames(3);

    Engine::GameObject* controller = World().FindObject("OrbAds/NotificationController");
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetComponent<NotificationController>(), nullptr);
    AppNotification* reminder = controller->GetComponentInChildren<AppNotification>();
    ASSERT_NE(reminder, nullptr);
    ASSERT_NE(reminder->messeges, nullptr);
    // The text is drawn at random, so the test keeps the whole list and later checks that the one
    // sent belongs to it.
    const std::vector<std::string> shipped = reminder->messeges->Notifications;
    EXPECT_GE(shipped.size(), 5u);
    EXPECT_LE(shipped.size(), 8u);
    EXPECT_THAT(Sdks::Notifications(Runtime()).Pending(), IsEmpty()) << "cleared at start";

    Driver().FocusLost();
    const auto pending = Sdks::Notifications(Runtime()).Pending();
    ASSERT_THAT(pending, SizeIs(1));
    EXPECT_EQ(pending[0].Request.Title, "Glimmo Encore");
    EXPECT_THAT(shipped, ::testing::Contains(pending[0].Request.Text));
}

// The real adapters over the sandbox networks: a full-screen ad takes the app's focus.
class RemindersOverTheAdsTest : public NetworkFixture {};

TEST_F(RemindersOverTheAdsTest, AFullScreenAdSchedulesAReminderAndItsCloseCancelsIt) {
    SandboxAdsTree tree = StartSandboxAds([this](SandboxAdsTree& t) {
        // A certain fill, so that ShowAds() has an interstitial to show and the focus is really
        // taken.
        SetPolicy("admob", "interstitial", "fill", 1.0);
        // The reminder is added under the ads root during setup, so it also lives through the
        // app-open ad shown at the start.
        auto& reminder =
            Engine::CreateGameObject("Notifications", t.Root).AddComponent<AppNotification>();
        reminder.messeges = std::make_shared<AppNotifications>();
        reminder.messeges->Notifications = {"Come back to your mix"};
    });
    ASSERT_THAT(Sdks::Notifications(Runtime()).Pending(), IsEmpty())
        << "the start's app-open ad came and went";

    tree.Facade->ShowAds();
    Driver().Step();
    ASSERT_NE(Stage().Top(), nullptr);
    // No focus change is sent by the test: the ad's opening alone causes the loss, and exactly one
    // reminder results.
    EXPECT_THAT(Texts(Sdks::Notifications(Runtime()).Pending()),
                ElementsAre("Come back to your mix"));

    CloseEveryAd();
    EXPECT_THAT(Sdks::Notifications(Runtime()).Pending(), IsEmpty());
    std::vector<std::string> actions;
    for (const auto& record : Driver().TraceRecords().OfKind("notification")) {
        actions.push_back(record.Fields["action"].get<std::string>());
    }
    // The exact match rules out a second reminder for the same ad, and a cancel that comes before
    // the schedule.
    EXPECT_THAT(actions, ElementsAre("schedule", "cancel"));
}

}  // namespace
}  // namespace AdsTests
