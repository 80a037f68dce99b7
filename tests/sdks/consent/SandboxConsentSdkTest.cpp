/*
 * Takes the sandbox consent SDK through its sequence of calls: Update reads the region and sets
 * the status, then a form is loaded, opened in the presenter and answered, and the choice is kept
 * in a file. Results come through completions called on another thread after a simulated latency,
 * so the tests advance the engine before they look at an Answer. The stored choice outlives
 * Restart() and lets ads be requested without a new form, until Reset() deletes it.
 */
#include "sdks/consent/SandboxConsentSdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/backend/headless/HeadlessPresenter.h"
#include "engine/device/Device.h"
#include "sdks/Sdks.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using Choice = Sdks::SandboxConsentSdk::Choice;
using Sdks::ConsentStatus;
using Sdks::FormError;

// One answer of the consent SDK, and the thread it came on.
struct Answer {
    bool Given = false;
    std::optional<FormError> Error;
    std::thread::id Thread;

    // The returned function points to this object, so the Answer must stay in place until the call
    // has come. Given is kept apart from Error because a call without an error means success.
    Sdks::ConsentSdk::Completion Catch() {
        return [this](std::optional<FormError> error) {
            Given = true;
            Error = std::move(error);
            Thread = std::this_thread::get_id();
        };
    }
};

class SandboxConsentSdkTest : public EngineTests::EngineFixture {
protected:
    // The tests call this before they first touch the SDK, so the region is in the profile by then
    // and no restart is needed.
    void InRegion(const char* geography) {
        Content.Write("sandbox/default.json",
                      std::string(R"({"consent": {"geography": ")") + geography + R"("}})");
    }
    Sdks::SandboxConsentSdk& Sandbox() {
        Sdks::Consent(Runtime());
        return *Sdks::AttachedAs<Sdks::SandboxConsentSdk, Sdks::ConsentSdk>(Runtime());
    }
    Answer Update() {
        Answer answer;
        Sandbox().Update({}, answer.Catch());
        // An update answers between 0.25 and 0.35 s. The wait must cover that, because the
        // completion writes into the local that is returned here.
        Driver().Advance(0.35);
        return answer;
    }
    // Gives null when no consent form is open, so callers check it before they use the form's Id.
    const Engine::HeadlessPresenter::Shown* OpenForm() {
        return Driver().Presenter().TopOpen({Engine::OverlayKind::ConsentForm});
    }
    // Loads the consent form and answers it with `button` (-1 dismisses).
    Answer ShowFormAndAnswer(int button) {
        Answer answer;
        Sandbox().LoadAndShowConsentFormIfRequired(answer.Catch());
        Driver().Advance(0.55);
        EXPECT_NE(OpenForm(), nullptr);
        // Keeps a form that did not open to one failed expectation instead of a null dereference.
        if (OpenForm()) {
            Driver().Presenter().Answer(OpenForm()->Id, button);
        }
        // The button press reaches the completion with the next frame, so without this step the
        // Answer would be returned unfilled.
        Driver().Step();
        return answer;
    }
};

TEST_F(SandboxConsentSdkTest, OutsideTheEeaNoFormIsNeededAndAdsMayBeRequested) {
    EXPECT_EQ(Sandbox().Status(), ConsentStatus::Unknown);
    EXPECT_FALSE(Sandbox().CanRequestAds());

    Answer update;
    Sandbox().Update({}, update.Catch());
    Driver().Advance(0.25);
    EXPECT_FALSE(update.Given);
    Driver().Advance(0.1);
    ASSERT_TRUE(update.Given);
    EXPECT_FALSE(update.Error);
    EXPECT_NE(update.Thread, std::this_thread::get_id());
    EXPECT_EQ(Sandbox().Status(), ConsentStatus::NotRequired);
    EXPECT_TRUE(Sandbox().CanRequestAds());

    Answer form;
    Sandbox().LoadAndShowConsentFormIfRequired(form.Catch());
    // One step is enough, as no form has to be loaded when the status is NotRequired.
    Driver().Step();
    EXPECT_TRUE(form.Given);
    EXPECT_FALSE(form.Error);
    EXPECT_TRUE(Driver().Presenter().History().empty());

    // The two calls leave four records: the first two are the request and the answer of the
    // update, and the last belongs to the form call.
    auto traced = Driver().TraceRecords().OfKind("consent");
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_EQ(traced[0].Fields["call"], "Update");
    EXPECT_EQ(traced[0].Fields["phase"], "request");
    EXPECT_EQ(traced[0].Fields["geography"], "NotEEA");
    EXPECT_EQ(traced[1].Fields["phase"], "answer");
    EXPECT_EQ(traced[1].Fields["status"], "NotRequired");
    EXPECT_EQ(traced[3].Fields["call"], "LoadAndShowConsentFormIfRequired");
}

TEST_F(SandboxConsentSdkTest, InTheEeaTheFormAsksAndTheChoiceHoldsOverARestart) {
    InRegion("EEA");
    EXPECT_FALSE(Update().Error);
    EXPECT_EQ(Sandbox().Status(), ConsentStatus::Required);
    EXPECT_FALSE(Sandbox().CanRequestAds());

    Answer form;
    Sandbox().LoadAndShowConsentFormIfRequired(form.Catch());
    Driver().Advance(0.55);
    const auto* shown = OpenForm();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Content.Buttons, (std::vector<std::string>{"Consent", "Do not consent"}));
    EXPECT_FALSE(form.Given);

    // The number is an index into the button list, so 1 is "Do not consent".
    Driver().Presenter().Answer(shown->Id, 1);
    EXPECT_FALSE(form.Given);  // the answer comes from the worker, at the next frame
    Driver().Step();
    ASSERT_TRUE(form.Given);
    EXPECT_FALSE(form.Error);
    EXPECT_NE(form.Thread, std::this_thread::get_id());
    EXPECT_EQ(Sandbox().StoredChoice(), Choice::DoNotConsent);
    // A refusal is a choice as well: the status becomes Obtained and ads may be requested.
    EXPECT_EQ(Sandbox().Status(), ConsentStatus::Obtained);
    EXPECT_TRUE(Sandbox().CanRequestAds());

    Restart();
    EXPECT_EQ(Sandbox().StoredChoice(), Choice::DoNotConsent);
    // True before any update in this run, on the strength of the stored choice alone.
    EXPECT_TRUE(Sandbox().CanRequestAds());
    Update();
    Answer again;
    Sandbox().LoadAndShowConsentFormIfRequired(again.Catch());
    // Far longer than the 0.55 s in which a form opened above, so the empty history shows that
    // none was asked for.
    Driver().Advance(1);
    EXPECT_TRUE(again.Given);
    EXPECT_TRUE(Driver().Presenter().History().empty());
}

TEST_F(SandboxConsentSdkTest, CallsFailWithClearErrorsAndChangeNothing) {
    struct Case {
        const char* Name;
        const char* Profile;
        bool Offline;
        bool UpdateFirst;
        const char* Call;
        int Code;
        std::string Message;
    };
    // Covers three sources of failure: no network, an error text forced by the profile, and a form
    // asked for before any update. A forced text comes back word for word as the message, with the
    // Internal code.
    const Case cases[] = {
        {"offline update", R"({})", true, false, "update", Sdks::FormErrorCode::Internet,
         "Network error: consent information cannot be updated while the device is offline"},
        {"forced update error", R"({"consent": {"updateError": "Server said no"}})", false, false,
         "update", Sdks::FormErrorCode::Internal, "Server said no"},
        {"form before an update", R"({"consent": {"geography": "EEA"}})", false, false, "form",
         Sdks::FormErrorCode::InvalidOperation, "Consent information has not been updated yet"},
        {"forced form error", R"({"consent": {"geography": "EEA", "formError": "No form"}})", false,
         true, "form", Sdks::FormErrorCode::Internal, "No form"},
        {"forced privacy options error", R"({"consent": {"privacyOptionsError": "Not now"}})",
         false, true, "privacy", Sdks::FormErrorCode::Internal, "Not now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Content.Write("sandbox/default.json", c.Profile);
        Restart();
        // The forced form and privacy errors need a good update first, so that the failure seen is
        // theirs and not that of a missing update.
        if (c.UpdateFirst) {
            ASSERT_FALSE(Update().Error);
        }
        // Set after the restart, so that it applies to the device of the new run.
        if (c.Offline) {
            Runtime().GetDevice().SetReachability(Engine::NetworkReachability::NotReachable);
        }
        Answer answer;
        const std::string call = c.Call;
        if (call == "update") {
            Sandbox().Update({}, answer.Catch());
        } else if (call == "form") {
            Sandbox().LoadAndShowConsentFormIfRequired(answer.Catch());
        } else {
            Sandbox().ShowPrivacyOptionsForm(answer.Catch());
        }
        Driver().Advance(1);
        ASSERT_TRUE(answer.Given);
        ASSERT_TRUE(answer.Error);
        EXPECT_EQ(answer.Error->ErrorCode, c.Code);
        EXPECT_EQ(answer.Error->Message, c.Message);
        EXPECT_TRUE(Driver().Presenter().History().empty());
        EXPECT_FALSE(Sandbox().StoredChoice());
        // The record of the failed answer is the newest one, hence back().
        EXPECT_EQ(Driver().TraceRecords().OfKind("consent").back().Fields["error"], c.Message);
    }
}

TEST_F(SandboxConsentSdkTest, PrivacyOptionsChangeTheChoiceAndResetForgetsIt) {
    InRegion("EEA");
    Update();
    ShowFormAndAnswer(0);
    ASSERT_EQ(Sandbox().StoredChoice(), Choice::Consent);

    // Each step starts from the choice the last one left: Consent at first, button 1 gives
    // DoNotConsent, -1 leaves that as it is, and 0 goes back to Consent.
    struct Step {
        int Button;
        Choice Expected;
    };
    // Dismissing keeps what was chosen before.
    for (Step step : {Step{1, Choice::DoNotConsent}, Step{-1, Choice::DoNotConsent},
                      Step{0, Choice::Consent}}) {
        Answer answer;
        Sandbox().ShowPrivacyOptionsForm(answer.Catch());
        Driver().Advance(0.55);
        ASSERT_NE(OpenForm(), nullptr);
        EXPECT_EQ(OpenForm()->Content.Title, "Privacy options");
        Driver().Presenter().Answer(OpenForm()->Id, step.Button);
        Driver().Step();
        EXPECT_TRUE(answer.Given);
        // Dismissing the form also completes without an error; it is not treated as a failure.
        EXPECT_FALSE(answer.Error);
        EXPECT_EQ(Sandbox().StoredChoice(), step.Expected);
    }

    Sandbox().Reset();
    EXPECT_FALSE(Sandbox().StoredChoice());
    EXPECT_EQ(Sandbox().Status(), ConsentStatus::Unknown);
    EXPECT_FALSE(std::filesystem::exists(Sandbox().ChoiceFile()));
    // The restart shows that the choice is gone from disk too, and not just from the object in
    // memory.
    Restart();
    EXPECT_FALSE(Sandbox().CanRequestAds());
}

TEST_F(SandboxConsentSdkTest, ASecondFormWaitsForTheFirstAndAnUnreadableChoiceAsksAgain) {
    InRegion("EEA");
    Update();
    Answer first;
    Answer second;
    Sandbox().LoadAndShowConsentFormIfRequired(first.Catch());
    // Called while the first form is still loading. It is refused with InvalidOperation and not
    // queued, and the first form opens regardless.
    Sandbox().ShowPrivacyOptionsForm(second.Catch());
    Driver().Advance(0.55);
    ASSERT_TRUE(second.Given);
    ASSERT_TRUE(second.Error);
    EXPECT_EQ(second.Error->ErrorCode, Sdks::FormErrorCode::InvalidOperation);
    EXPECT_FALSE(first.Given);
    EXPECT_NE(OpenForm(), nullptr);

    // No choice has been stored at this point, so this text is all the next run finds. It has to
    // start as if nothing had been chosen and leave a warning that names the file.
    Data.Write("consent.json", "{not json");
    Restart();
    EXPECT_FALSE(Sandbox().StoredChoice());
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning, "consent.json"));
}

}  // namespace
}  // namespace AdsTests
