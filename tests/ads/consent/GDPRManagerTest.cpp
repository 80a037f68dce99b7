/*
 * Runs GDPRManager's consent flow against a sandbox consent service, from the facade's start
 * sequence through the update and the form to the start of the ad networks. Tests write a sandbox
 * profile where they need one, build an AdsTree, advance simulated time and answer the form
 * through the presenter. They follow the flow from outside: a time scale of 0 means the game is
 * held, 1 that it goes on, and the recorded network calls show when the networks start. Taking
 * those calls clears them, so the order of the checks matters.
 */
#include "ads/consent/GDPRManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/Device.h"
#include "engine/object/Messages.h"
#include "sdks/Sdks.h"
#include "sdks/consent/SandboxConsentSdk.h"
#include "tests/ads/support/AdsFixture.h"

namespace AdsTests {
namespace {

using Engine::OverlayKind;

constexpr int ConsentButton = 0;
// Given to Answer in place of a button index, to close a form without pressing a button.
constexpr int Dismiss = -1;

class GDPRManagerTest : public AdsFixture {
protected:
    // Only writes the file. Tests that go through several profiles call Restart afterwards, so
    // that each case begins with a new runtime.
    void UseProfile(const char* profile) { Content.Write("sandbox/default.json", profile); }
    // Acts on the device of the current runtime, so it is called after Restart and not before.
    void GoOffline() {
        Runtime().GetDevice().SetReachability(Engine::NetworkReachability::NotReachable);
    }
    // Starts the tree and runs the facade's start sequence up to its consent step.
    AdsTree StartUpToConsent(bool adsDisabled = false) {
        AdsTree tree = BuildAdsTree();
        // Has to be set before the first step, while the start sequence has not yet run a frame.
        tree.Facade->Disable = adsDisabled;
        Driver().Step();
        // Long enough to reach the consent step but short of the service's reply: with ads
        // enabled, the time scale is then 0 and no network has started.
        Driver().Advance(1.05);
        return tree;
    }
    // How often the facade's Init ran since the last call.
    int Inits() {
        // Taking the calls empties the record, including calls of other kinds, so a test cannot
        // look for those after asking for Inits.
        auto calls = TakeNetworkCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "admob.InitializeAdmob"));
    }
    float TimeScale() { return Runtime().GetTime().TimeScale(); }
    // Returns the topmost open consent form, or null when none is open.
    const Engine::HeadlessPresenter::Shown* OpenForm() {
        return Driver().Presenter().TopOpen({OverlayKind::ConsentForm});
    }
    // Searches the presenter's whole history, so it also finds a form that has been closed again,
    // which OpenForm would miss.
    bool AnyFormShown() {
        const auto& history = Driver().Presenter().History();
        return std::any_of(history.begin(), history.end(), [](const auto& shown) {
            return shown.Content.Kind == OverlayKind::ConsentForm;
        });
    }
    // A failed ASSERT leaves only this helper, not the calling test. The step after the answer
    // gives the flow a frame in which to react.
    void Answer(int button) {
        ASSERT_NE(OpenForm(), nullptr);
        Driver().Presenter().Answer(OpenForm()->Id, button);
        Driver().Step();
    }
};

TEST_F(GDPRManagerTest, WithAdsDisabledTheNetworksStartAtOnceWithoutAskingForConsent) {
    StartUpToConsent(/*adsDisabled=*/true);

    EXPECT_EQ(Inits(), 1);
    EXPECT_EQ(TimeScale(), 1);
    // No consent record at all means the service was not even asked.
    EXPECT_TRUE(Driver().TraceRecords().OfKind("consent").empty());
    auto scales = Driver().TraceRecords().OfKind("timescale");
    // Both records are indexed below, so fewer than two must end the test here.
    ASSERT_GE(scales.size(), 2u);
    EXPECT_EQ(scales[0].Fields["value"], 0);
    EXPECT_EQ(scales[1].Fields["value"], 1);
    // Equal frame numbers show that time was stopped and resumed within one frame, so no later
    // frame ran while it was held.
    EXPECT_EQ(scales[0].Stamp.Frame, scales[1].Stamp.Frame);
}

TEST_F(GDPRManagerTest, EveryOutcomeWithoutAFormResumesTimeAndStartsTheNetworksOnce) {
    struct Case {
        const char* Name;
        const char* Profile;
        bool Offline;
    };
    const Case cases[] = {
        {"no form required", R"({})", false},
        {"update error while offline", R"({})", true},
        {"form error", R"({"consent": {"geography": "EEA", "formError": "No form"}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UseProfile(c.Profile);
        Restart();
        // Drops the calls left from the previous case, so Inits counts this case alone.
        TakeNetworkCalls();
        if (c.Offline) {
            GoOffline();
        }
        StartUpToConsent();
        // The update is still pending here, so even a case that will show no form holds the game
        // for a moment.
        EXPECT_EQ(TimeScale(), 0);
        EXPECT_EQ(Inits(), 0);

        // Covers the service's reply; an error and a "not required" answer both have to end the
        // hold.
        Driver().Advance(0.4);
        EXPECT_EQ(Inits(), 1);
        EXPECT_EQ(TimeScale(), 1);
        EXPECT_FALSE(AnyFormShown());
        // The start sequence goes on once consent has settled.
        Driver().Advance(4.2);
        EXPECT_EQ(Runtime().GetPrefs().GetInt("EnableAds"), 1);
    }
}

TEST_F(GDPRManagerTest, TheConsentFormHoldsTheGameUntilTheUserAnswers) {
    UseProfile(R"({"consent": {"geography": "EEA"}})");
    AdsTree tree = StartUpToConsent();
    // The user may take longer than the service's time-out: only the service is timed.
    Driver().Advance(OrbAds::GDPRManager::UpdateTimeOutSeconds + 5);

    // The form is still open 15 s later, that is the 10 s time-out named in the time-out warning
    // plus 5.
    ASSERT_NE(OpenForm(), nullptr);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(Inits(), 0);
    EXPECT_EQ(Runtime().GetPrefs().GetInt("EnableAds"), 0);
    // A reload meanwhile (a new ad-id document, say) neither resumes the game behind the form
    // nor asks for an ad.
    tree.Facade->LoadAd();
    Driver().Advance(2);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_TRUE(TakeNetworkCalls().empty());

    Answer(ConsentButton);
    // The answer releases both things the form held back, the clock and the start of the networks.
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Inits(), 1);
    Driver().Advance(4.2);
    EXPECT_EQ(Runtime().GetPrefs().GetInt("EnableAds"), 1);
}

TEST_F(GDPRManagerTest, AServiceThatDoesNotAnswerInTimeIsTakenAsAnUpdateError) {
    // With a time-out of 10 s the service replies after 13 s, when the manager has already given
    // up.
    const double late = OrbAds::GDPRManager::UpdateTimeOutSeconds + 3;
    // UseProfile takes a C string; the temporary string behind c_str() lives until the end of this
    // statement, which covers the call.
    UseProfile(
        ("{\"consent\": {\"geography\": \"EEA\", \"updateLatency\": " + std::to_string(late) + "}}")
            .c_str());
    Restart();
    TakeNetworkCalls();
    StartUpToConsent();
    // At about 9.5 s the manager is still waiting; the further second below takes it past the 10 s
    // limit.
    Driver().Advance(OrbAds::GDPRManager::UpdateTimeOutSeconds - 0.5);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(Inits(), 0);

    Driver().Advance(1);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Inits(), 1);
    EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning,
                                        "The consent service did not answer within 10 s"));
    // Its late answer changes nothing: no form, no second start of the networks.
    Driver().Advance(5);
    EXPECT_FALSE(AnyFormShown());
    EXPECT_EQ(Inits(), 0);
}

TEST_F(GDPRManagerTest, ConsentGivenInAnEarlierRunIsNotAskedAgain) {
    UseProfile(R"({"consent": {"geography": "EEA"}})");
    StartUpToConsent();
    Driver().Advance(1);
    Answer(ConsentButton);
    ASSERT_EQ(Inits(), 1);

    // Starts a new run on the same data folder, where the choice made above was saved.
    Restart();
    AdsTree tree = StartUpToConsent();
    Driver().Advance(1);
    EXPECT_FALSE(AnyFormShown());
    EXPECT_EQ(Inits(), 1);
    EXPECT_TRUE(tree.Consent->CanRequestAds());

    // A scene button forgets the choice.
    Engine::SendMessage(tree.Consent->GetGameObject(), "ResetConsentInformation", std::nullopt,
                        Runtime().GetLog());
    // The message names its method as text, so a rename in the class would show up here and not at
    // compile time.
    EXPECT_FALSE(tree.Consent->CanRequestAds());
}

TEST_F(GDPRManagerTest, EachDismissalOfThePrivacyOptionsStartsTheNetworksAgain) {
    AdsTree tree = StartUpToConsent();
    Driver().Advance(0.4);
    // Also takes the start-up call out of the record, so each round below counts only its own.
    ASSERT_EQ(Inits(), 1);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tree.Consent->ShowPolicy();
        // Time stops within the ShowPolicy call itself, before a frame has run and before the form
        // is open.
        EXPECT_EQ(TimeScale(), 0);
        Driver().Advance(0.6);
        EXPECT_EQ(Inits(), 0);
        Answer(Dismiss);
        EXPECT_EQ(TimeScale(), 1);
        EXPECT_EQ(Inits(), 1);
    }
}

TEST_F(GDPRManagerTest, GatherConsentCompletesOnceOnTheMainThreadWithTheErrorsMessage) {
    struct Case {
        const char* Name;
        const char* Profile;
        bool Offline;
        int Button;
        // Empty when consent is settled without an error; otherwise the exact message the callback
        // must receive.
        std::optional<std::string> Expected;
    };
    const Case cases[] = {
        {"no form required", R"({})", false, Dismiss, std::nullopt},
        {"form answered", R"({"consent": {"geography": "EEA"}})", false, ConsentButton,
         std::nullopt},
        {"offline", R"({})", true, Dismiss,
         "Network error: consent information cannot be updated while the device is offline"},
        {"update error", R"({"consent": {"updateError": "Server said no"}})", false, Dismiss,
         "Server said no"},
        {"form error", R"({"consent": {"geography": "EEA", "formError": "No form"}})", false,
         Dismiss, "No form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UseProfile(c.Profile);
        std::filesystem::remove(Data.Path / "consent.json");  // each case starts unasked
        Restart();
        if (c.Offline) {
            GoOffline();
        }
        // Without the facade there is no start sequence, so the test asks for consent itself with
        // its own callback.
        AdsTree tree = BuildAdsTree(/*withFacade=*/false);
        std::vector<std::optional<std::string>> messages;
        std::thread::id completedOn;
        // Keeps each message in a list, so a second completion would show as a size of 2 instead
        // of overwriting the first.
        tree.Consent->GatherConsent([&](std::optional<std::string> message) {
            messages.push_back(std::move(message));
            completedOn = std::this_thread::get_id();
        });
        Driver().Advance(1);
        // Only the row whose profile requires a form and has no form error gets here; the others
        // settle without an answer.
        if (OpenForm()) {
            Answer(c.Button);
        }
        Driver().Advance(1);

        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.Expected);
        EXPECT_EQ(completedOn, std::this_thread::get_id());
    }
}

TEST_F(GDPRManagerTest, AnAbsentCallbackStillCompletes) {
    UseProfile(R"({"consent": {"geography": "EEA"}})");
    AdsTree tree = BuildAdsTree(/*withFacade=*/false);
    // With no callback to observe, the test relies on the log staying free of errors and on the
    // consent state at the end.
    tree.Consent->GatherConsent(nullptr);
    Driver().Advance(1);
    Answer(ConsentButton);
    tree.Consent->ShowPrivacyOptionsForm();
    Driver().Advance(1);
    Answer(Dismiss);

    EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Error), 0u);
    // Dismissing the privacy options afterwards does not withdraw the consent given on the first
    // form.
    EXPECT_TRUE(tree.Consent->CanRequestAds());
}

}  // namespace
}  // namespace AdsTests
