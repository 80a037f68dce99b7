/*
 * Checks when the tracking question is put to the player, by looking for an open dialog on the
 * headless presenter. The platform comes from app.json, the delay and the manual switch from
 * fields set by Place, and time is advanced by hand. The last test covers the accessor, which
 * follows the most recently made component and does not fall back to an older one.
 */
#include "ads/bootstrap/AppTracking.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/Messages.h"
#include "tests/ads/support/AdsFixture.h"

namespace AdsTests {
namespace {

using Engine::OverlayKind;

class AppTrackingTest : public AdsFixture {
protected:
    void OnPlatform(const char* platform) {
        Content.Write("app.json",
                      std::string(R"({"productName": "Tune", "platform": ")") + platform + "\"}");
        // The new platform takes effect with a new run, which also clears away objects placed
        // before, so Place has to come after this call.
        Restart();
    }
    OrbAds::AppTracking& Place(float delay, bool manual) {
        auto& tracking =
            Engine::CreateGameObject("AppTracking").AddComponent<OrbAds::AppTracking>();
        // Both fields are set before any frame is stepped, so they are in force when the component
        // starts its wait.
        tracking.DelayInTracking = delay;
        tracking.Manual = manual;
        return tracking;
    }
    // Null while no dialog is open.
    const Engine::HeadlessPresenter::Shown* Prompt() {
        return Driver().Presenter().TopOpen({OverlayKind::Dialog});
    }
};

TEST_F(AppTrackingTest, AsksOnIOSOnceItsDelayOfGameTimeHasPassed) {
    OnPlatform("iOS");
    Place(2, false);
    Driver().Advance(1.5);
    Runtime().GetTime().SetTimeScale(0);  // a consent form holds game time
    Driver().Advance(5);
    EXPECT_EQ(Prompt(), nullptr);
    Runtime().GetTime().SetTimeScale(1);
    // The delay counts game time: 1.5 seconds passed before the hold, the 5 seconds at scale 0 add
    // nothing, and 0.6 more make 2.1, just past the delay of 2.
    Driver().Advance(0.6);
    const auto* prompt = Prompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Content.Title,
              "Allow \"Tune\" to track your activity across other companies' apps and websites?");

    Driver().Presenter().Answer(prompt->Id, 1);
    Driver().Step();
    EXPECT_TRUE(
        Driver().Log().Contains(Engine::LogLevel::Info, "AppTracking: tracking Authorized"));
}

TEST_F(AppTrackingTest, ManualWaitsForItsButtonAndAndroidIsNeverAsked) {
    OnPlatform("iOS");
    Engine::GameObject& object = Place(1, true).GetGameObject();
    Driver().Advance(5);
    EXPECT_EQ(Prompt(), nullptr);
    // Five seconds went by without a question although the delay was 1, so it is this message that
    // brings it up.
    Engine::SendMessage(object, "ShowTracking", std::nullopt, Runtime().GetLog());
    EXPECT_NE(Prompt(), nullptr);

    OnPlatform("Android");
    Place(1, false);
    Driver().Advance(3);
    EXPECT_EQ(Prompt(), nullptr);
    // Android still leaves a log line, which shows that the component ran and chose not to ask.
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Info, "AppTracking:"));
}

TEST_F(AppTrackingTest, RegistersTheLatestMadeAndNeverSearches) {
    auto& first = Engine::CreateGameObject("First").AddComponent<OrbAds::AppTracking>();
    EXPECT_EQ(OrbAds::AppTracking::Instance().Get(), &first);
    auto& second = Engine::CreateGameObject("Second").AddComponent<OrbAds::AppTracking>();
    EXPECT_EQ(OrbAds::AppTracking::Instance().Get(), &second);
    Engine::Destroy(second.GetGameObject());
    Driver().Step();
    EXPECT_FALSE(OrbAds::AppTracking::Instance()) << "the first is not searched for";
}

}  // namespace
}  // namespace AdsTests
