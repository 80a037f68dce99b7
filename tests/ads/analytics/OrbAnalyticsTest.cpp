/*
 * Runs the analytics component against the sandbox analytics SDK and checks what comes out on each
 * side: the launch count in the preferences, the events and crash lines the SDK recorded, and the
 * lines in the engine log. The tests start the component through StartAnalytics and then let time
 * pass where the launch event matters, because that event waits for the SDK's dependency check.
 * Expected names are in filtered form, so they differ from the text passed in.
 */
#include "ads/analytics/OrbAnalytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Messages.h"
#include "sdks/Sdks.h"
#include "sdks/analytics/SandboxAnalyticsSdk.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using Engine::LogLevel;
using ::testing::ElementsAre;

class OrbAnalyticsTest : public EngineTests::EngineFixture {
protected:
    // An analytics component on its own object, started.
    OrbAds::OrbAnalytics& StartAnalytics() {
        auto& analytics =
            Engine::CreateGameObject("OrbAnalytics").AddComponent<OrbAds::OrbAnalytics>();
        // The component's start runs in this frame, so the launch count and the SDK verbosity are
        // already set when the caller gets the reference.
        Driver().Step();
        return analytics;
    }
    // The first call is made for its effect, so that an SDK is attached to this runtime before
    // AttachedAs looks it up under its sandbox type.
    Sdks::SandboxAnalyticsSdk& Sandbox() {
        Sdks::Analytics(Runtime());
        return *Sdks::AttachedAs<Sdks::SandboxAnalyticsSdk, Sdks::AnalyticsSdk>(Runtime());
    }
    std::vector<std::string> SentNames() {
        std::vector<std::string> names;
        for (const auto& event : Sandbox().Events()) {
            names.push_back(event.Name);
        }
        return names;
    }
    size_t InfoLines(const std::string& text) {
        size_t count = 0;
        for (const auto& line : Driver().Log().Lines()) {
            // The condition adds 0 or 1. The whole text must match, so a longer line that merely
            // contains `text` is not counted.
            count += line.Level == LogLevel::Info && line.Text == text;
        }
        return count;
    }
};

TEST_F(OrbAnalyticsTest, CountsEveryLaunchAndSendsTheCountOnceTheCheckSucceeds) {
    StartAnalytics();
    EXPECT_EQ(Runtime().GetPrefs().GetInt("Session"), 1);
    // The SDK's verbosity is set at once; the launch event waits for the check.
    EXPECT_EQ(Sandbox().LogLevel(), Sdks::SdkLogLevel::Debug);
    EXPECT_TRUE(SentNames().empty());

    Driver().Advance(0.3);
    EXPECT_THAT(SentNames(), ElementsAre("Session_1"));
    EXPECT_TRUE(Sandbox().IsInitialized());
    EXPECT_EQ(InfoLines("Session_1"), 1u);

    // Preferences survive the restart, so the second launch finds 1 and stores 2.
    Restart();
    StartAnalytics();
    Driver().Advance(0.3);
    EXPECT_EQ(Runtime().GetPrefs().GetInt("Session"), 2);
    EXPECT_THAT(SentNames(), ElementsAre("Session_2"));
}

TEST_F(OrbAnalyticsTest, AFailedCheckLogsTheStatusOnceAndSendsNoLaunchEvent) {
    // The status has to be in the content before the component starts, because its check is under
    // way from then on.
    Content.Write("sandbox/default.json",
                  R"({"analytics": {"dependencyStatus": "UnavailableMissing"}})");
    OrbAds::OrbAnalytics& analytics = StartAnalytics();
    Driver().Advance(1);

    EXPECT_EQ(Driver().Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Driver().Log().Contains(
        LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_TRUE(SentNames().empty());
    EXPECT_FALSE(Sandbox().IsInitialized());

    // Later events still go out.
    analytics.LogEvent("Inter_Failed");
    EXPECT_THAT(SentNames(), ElementsAre("Inter_Failed"));
    EXPECT_EQ(InfoLines("Inter_Failed"), 1u);
}

TEST_F(OrbAnalyticsTest, EventsAreSentFilteredAlsoWhenContentCallsThem) {
    OrbAds::OrbAnalytics& analytics = StartAnalytics();
    analytics.LogEvent("CurrentSoundMuted_ Mode1!");
    EXPECT_EQ(Engine::SendMessage(analytics.GetGameObject(), "LogEvent",
                                  std::string("Level-1  done"), Runtime().GetLog()),
              1);
    analytics.LogEvent("123");

    // Characters are replaced one for one: the dash and the two spaces of "Level-1  done" give one
    // and two underscores.
    EXPECT_THAT(SentNames(), ElementsAre("CurrentSoundMuted__Mode1_", "Level_1__done", ""));
    EXPECT_EQ(InfoLines("Level_1__done"), 1u);
}

TEST_F(OrbAnalyticsTest, CrashLinesReachTheCrashLogUnfilteredAndTheEngineLogFiltered) {
    OrbAds::OrbAnalytics& analytics = StartAnalytics();
    analytics.CrashlyticsEvent("Crash at level-2: boom!");

    EXPECT_THAT(Sandbox().CrashLines(), ElementsAre("Crash at level-2: boom!"));
    EXPECT_EQ(InfoLines("Crash_at_level_2__boom_"), 1u);
    // Without a level this looks through the log at large: the raw text goes to the crash log
    // alone.
    EXPECT_FALSE(Driver().Log().Contains("Crash at level-2: boom!"));
    EXPECT_TRUE(SentNames().empty());
}

}  // namespace
}  // namespace AdsTests
