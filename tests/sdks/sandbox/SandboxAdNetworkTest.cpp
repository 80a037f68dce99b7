/*
 * Tests what sandbox networks have in common: how a load or a show is decided, and how the stage
 * presents full-screen ads and banner views. A bare subclass turns the base class's decisions into
 * strings and booleans that a test can compare directly. The network is built on the fixture's
 * runtime, and the profile and stage are looked up from that same runtime, so a setting changed in
 * a test counts for the network's next decision. Ads then run their course as the driver advances
 * time or as a test closes, rewards or answers them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "sdks/sandbox/SandboxAdNetwork.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using Sdks::AdKind;
using Sdks::LoadOutcome;
using ::testing::ElementsAre;

// A network with nothing of its own, so the shared decisions can be watched.
class BareNetwork final : public Sdks::SandboxAdNetwork {
public:
    // The name "bare" is also the profile section the tests write to. The default policy supplies
    // whatever that section leaves out, such as the fill and latency of 1.0 expected below.
    explicit BareNetwork(Engine::Runtime& runtime)
        : SandboxAdNetwork(runtime, "bare", Sdks::AdPolicy{}) {}

    // "fill", "empty" or the error's code and message.
    std::string Load(AdKind kind, const std::string& unit = {}) {
        // Only decides, without waiting out a latency, so a test can call it hundreds of times
        // without advancing the driver. Each call still counts as a load request.
        LoadDecision decision = DecideLoad(kind, unit);
        switch (decision.Outcome.What) {
            case LoadOutcome::Result::Fill:
                return "fill";
            case LoadOutcome::Result::Empty:
                return "empty";
            default:
                // A forced failure with code 7 and the message "Forced." reads "7 Forced.".
                return std::to_string(decision.Outcome.Error.Code) + " " +
                       decision.Outcome.Error.Message;
        }
    }
    // DecideShow returns an error only when the show must fail, so having a value means failure.
    // Asking also uses up a failure forced for that kind.
    bool ShowFails(AdKind kind) { return DecideShow(kind, {}).has_value(); }
    Sdks::SandboxAdStage::ShowId Show(AdKind kind,
                                      Sdks::SandboxAdStage::FullScreenHandlers handlers,
                                      std::string rewardLine = {}) {
        // Goes straight to Present without asking DecideShow; tests that care about a refusal call
        // ShowFails.
        return Present(kind, "unit-1", std::move(handlers), std::move(rewardLine));
    }
};

class SandboxAdNetworkTest : public EngineTests::EngineFixture {
protected:
    void SetUp() override {
        EngineTests::EngineFixture::SetUp();
        // Needs the runtime, so the base class has to be set up first.
        Network = std::make_unique<BareNetwork>(Runtime());
    }
    void TearDown() override {
        // The network was built on the runtime, so it goes before the base class takes that down.
        Network.reset();
        EngineTests::EngineFixture::TearDown();
    }
    Sdks::SandboxProfile& Profile() { return Sdks::SandboxProfile::For(Runtime()); }
    Sdks::SandboxAdStage& Stage() { return Sdks::SandboxAdStage::For(Runtime()); }
    std::vector<std::string> Focus() {
        std::vector<std::string> values;
        for (const auto& record : Driver().TraceRecords().OfKind("focus")) {
            values.push_back(record.Fields["value"].get<bool>() ? "gained" : "lost");
        }
        return values;
    }

    std::unique_ptr<BareNetwork> Network;
};

TEST_F(SandboxAdNetworkTest, PoliciesComeFromTheKindAndAUnitOverridesIt) {
    Profile().Set("bare", "interstitial", "fill", 0.25);
    Profile().Set("bare", "interstitial", "noFillCode", 9);
    // Overrides for single units sit under "units", keyed by the unit's id, and name only the
    // values that differ.
    Profile().Set("bare", "units", "special", nlohmann::json{{"fill", 0.75}, {"latency", 4}});
    Profile().Set("bare", "rewarded", "fill", "not a number");

    Sdks::AdPolicy kind = Network->Policy(AdKind::Interstitial);
    EXPECT_DOUBLE_EQ(kind.Fill, 0.25);
    EXPECT_EQ(kind.NoFill.Code, 9);
    // The profile sets no latency for this kind, so the default shows through.
    EXPECT_DOUBLE_EQ(kind.Latency, 1.0);
    Sdks::AdPolicy unit = Network->Policy(AdKind::Interstitial, "special");
    EXPECT_DOUBLE_EQ(unit.Fill, 0.75);
    EXPECT_DOUBLE_EQ(unit.Latency, 4);
    // The unit has no code of its own, so the kind's 9 holds: a value is sought in the unit, then
    // the kind, then the defaults.
    EXPECT_EQ(unit.NoFill.Code, 9);
    // A value of the wrong kind keeps the default.
    EXPECT_DOUBLE_EQ(Network->Policy(AdKind::Rewarded).Fill, 1.0);
}

TEST_F(SandboxAdNetworkTest, ALoadIsForcedFirstThenFailsOfflineThenFollowsTheFillRate) {
    // At a fill of 0, only a forced result can make a load succeed.
    Profile().Set("bare", "banner", "fill", 0);
    Network->ForceNextLoad(AdKind::Banner, LoadOutcome::Filled());
    Network->ForceNextLoad("unit-b", LoadOutcome::Failed(7, "Forced."));
    Network->ForceNextLoad(AdKind::Banner, LoadOutcome::Nothing());

    // The unit's forced result goes before the kind's, each used once.
    EXPECT_EQ(Network->Load(AdKind::Banner, "unit-b"), "7 Forced.");
    EXPECT_EQ(Network->Load(AdKind::Banner), "fill");
    EXPECT_EQ(Network->Load(AdKind::Banner), "empty");
    // The forced results are used up, so the fill rate of 0 decides.
    EXPECT_EQ(Network->Load(AdKind::Banner), "3 No fill.");
    Runtime().GetDevice().SetReachability(Engine::NetworkReachability::NotReachable);
    // Raised to 1 so that the next failure can come only from the lost connection.
    Profile().Set("bare", "banner", "fill", 1);
    EXPECT_EQ(Network->Load(AdKind::Banner), "2 Network error.");
    // Every decision counts, whether forced, unfilled or offline.
    EXPECT_EQ(Network->LoadRequests(AdKind::Banner), 5u);
    EXPECT_EQ(Network->LoadRequests(), 5u);
}

TEST_F(SandboxAdNetworkTest, DrawsAreTheSameForTheSameSeedAndFollowTheRate) {
    Profile().Set("bare", "interstitial", "fill", 0.5);
    std::string first;
    int filled = 0;
    for (int i = 0; i < 400; ++i) {
        const bool fill = Network->Load(AdKind::Interstitial) == "fill";
        filled += fill ? 1 : 0;
        first += fill ? '1' : '0';
    }
    // At a rate of 0.5 the 400 draws average 200 with a standard deviation of 10, so the tolerance
    // is four deviations wide.
    EXPECT_NEAR(filled, 200, 40);

    // A second network of the same name starts its own sequence from the same seed. Comparing the
    // strings checks every draw in turn, not just the total.
    BareNetwork again(Runtime());
    std::string second;
    for (int i = 0; i < 400; ++i) {
        second += again.Load(AdKind::Interstitial) == "fill" ? '1' : '0';
    }
    EXPECT_EQ(first, second);
}

TEST_F(SandboxAdNetworkTest, AShowFailsWhenForcedOrAtTheFailureRate) {
    EXPECT_FALSE(Network->ShowFails(AdKind::Interstitial));
    Network->FailNextShow(AdKind::Interstitial);
    // Another kind is asked first, to show that the forced failure waits for its own kind instead
    // of being spent here.
    EXPECT_FALSE(Network->ShowFails(AdKind::Rewarded));
    EXPECT_TRUE(Network->ShowFails(AdKind::Interstitial));
    EXPECT_FALSE(Network->ShowFails(AdKind::Interstitial));
    Profile().Set("bare", "rewarded", "showFailure", 1);
    EXPECT_TRUE(Network->ShowFails(AdKind::Rewarded));

    // One full-screen ad at a time; banner views are not held back by it.
    Network->Show(AdKind::Interstitial, {});
    EXPECT_TRUE(Network->ShowFails(AdKind::AppOpen));
    EXPECT_FALSE(Network->ShowFails(AdKind::Banner));
    Stage().CloseTop();
    // Closing the ad frees the screen at once, with no frame in between.
    EXPECT_FALSE(Network->ShowFails(AdKind::AppOpen));
}

TEST_F(SandboxAdNetworkTest, AFullScreenAdTakesTheFocusAndEndsAfterItsDurationWithItsReward) {
    Profile().Set("bare", "rewarded", "duration", 2);
    std::vector<std::string> happened;
    Network->Show(AdKind::Rewarded,
                  {[&] { happened.push_back("reward"); }, [&] { happened.push_back("closed"); }},
                  "Reward: 1 coin");
    Driver().Step();
    ASSERT_NE(Stage().Top(), nullptr);
    const auto* overlay = Driver().Presenter().TopOpen({Engine::OverlayKind::FullScreenAd});
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Content.Details["network"], "bare");
    EXPECT_EQ(overlay->Content.Details["reward"], "Reward: 1 coin");

    // Stays short of the 2 second duration even with the single step above; the 0.2 seconds that
    // follow carry the ad past its end.
    Driver().Advance(1.9);
    EXPECT_TRUE(happened.empty());
    Driver().Advance(0.2);
    EXPECT_THAT(happened, ElementsAre("reward", "closed"));
    EXPECT_EQ(Stage().ShowingCount(), 0u);
    EXPECT_EQ(Driver().Presenter().TopOpen({Engine::OverlayKind::FullScreenAd}), nullptr);
    Driver().Step();
    EXPECT_THAT(Focus(), ElementsAre("lost", "gained"));
}

TEST_F(SandboxAdNetworkTest, RewardsFollowWhatTheTestOrTheUserDoes) {
    struct Case {
        const char* Name;
        std::function<void()> Act;
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases = {
        {"closed early", [this] { Stage().CloseTop(); }, {"closed"}},
        {"rewarded, then closed",
         [this] {
             // The reward is asked for twice on purpose: its handler must run once per ad.
             Stage().RewardTop();
             Stage().RewardTop();
             Stage().CloseTop();
         },
         {"reward", "closed"}},
        {"withheld, runs to its end",
         [this] {
             Stage().WithholdTopReward();
             // Has to outlast the default duration, since this test sets none.
             Driver().Advance(6);
         },
         {"closed"}},
        {"the user presses Close",
         [this] {
             const auto* shown = Driver().Presenter().TopOpen({Engine::OverlayKind::FullScreenAd});
             // Button 0 of a full-screen ad closes it. The answer takes effect at once, as the
             // checks below run without stepping a frame.
             Driver().Presenter().Answer(shown->Id, 0);
         },
         {"closed"}},
    };
    for (const Case& c : cases) {
        // The handlers refer to this row's list, so the ad has to be over before the row ends,
        // which the count of showing ads confirms.
        std::vector<std::string> happened;
        Network->Show(
            AdKind::Rewarded,
            {[&] { happened.push_back("reward"); }, [&] { happened.push_back("closed"); }},
            "Reward: 1 coin");
        c.Act();
        EXPECT_EQ(happened, c.Expected) << c.Name;
        EXPECT_EQ(Stage().ShowingCount(), 0u) << c.Name;
    }
    // All four rows share one stage without a restart, so a peak of 1 shows that each ad was gone
    // before the next came up, and the history keeps one entry per row.
    EXPECT_EQ(Stage().MostShownAtOnce(), 1u);
    EXPECT_EQ(Stage().History().size(), cases.size());
}

TEST_F(SandboxAdNetworkTest, BannerViewsSayWhetherTheyAreOnScreenWithTheirSizeAndPosition) {
    Sdks::SandboxAdStage::ViewState state;
    state.Network = "bare";
    state.Unit = "banner-1";
    state.Width = 320;
    state.Height = 50;
    const auto id = Stage().CreateView(state);
    // A view is on screen only when it is both loaded and visible. It starts out visible, so only
    // the load is lacking here.
    EXPECT_TRUE(Stage().OnScreen().empty());

    Stage().UpdateView(id, [](auto& view) { view.Loaded = true; });
    ASSERT_EQ(Stage().OnScreen("bare").size(), 1u);
    const auto* overlay = Driver().Presenter().TopOpen({Engine::OverlayKind::Banner});
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Content.Details["onScreen"], true);
    EXPECT_EQ(overlay->Content.Details["width"], 320);
    // The test never sets a position, so this is the view's default.
    EXPECT_EQ(overlay->Content.Details["position"], "top");

    Stage().UpdateView(id, [](auto& view) { view.Visible = false; });
    EXPECT_TRUE(Stage().OnScreen().empty());
    // Hiding takes the view off the screen but keeps it registered; destroying it removes it and
    // its overlay.
    EXPECT_EQ(Stage().Views().size(), 1u);
    Stage().DestroyView(id);
    EXPECT_TRUE(Stage().Views().empty());
    EXPECT_EQ(Driver().Presenter().TopOpen({Engine::OverlayKind::Banner}), nullptr);
}

}  // namespace
}  // namespace AdsTests
