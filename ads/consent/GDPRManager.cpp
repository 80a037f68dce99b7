/*
 * Holds the game's time at zero while consent is gathered, then starts the ads whatever the
 * outcome. ShowGDPR leads to GatherConsent, which updates the consent information and shows a form
 * only if ads may not yet be requested. SDK answers pass through OnMainThread, then through a
 * Chain that runs the caller's completion. ShowPolicy takes a shorter path to the same
 * OnCompleteFunction, which marks the step settled, resumes time and calls the facade's Init.
 */
#include "ads/consent/GDPRManager.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/facade/AdsManager.h"
#include "engine/object/Messages.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"
#include "sdks/Sdks.h"

namespace OrbAds {

namespace {

Sdks::ConsentSdk& ConsentService() {
    return Sdks::Consent(Engine::Runtime::Current());
}

void SetTimeScale(float scale) {
    Engine::Runtime::Current().GetTime().SetTimeScale(scale);
}

std::optional<std::string> MessageOf(const std::optional<Sdks::FormError>& error) {
    if (!error) {
        return std::nullopt;
    }
    return error->Message;
}

}  // namespace

void GDPRManager::DeclareMessages(Engine::MessageTable& table) {
    table.Add("ShowPolicy", &GDPRManager::ShowPolicy);
    // The cast picks the overload without parameters; the bare name would be ambiguous.
    table.Add("ShowPrivacyOptionsForm",
              static_cast<void (GDPRManager::*)()>(&GDPRManager::ShowPrivacyOptionsForm));
    table.Add("ResetConsentInformation", &GDPRManager::ResetConsentInformation);
}

void GDPRManager::ShowGDPR() {
    SetTimeScale(0);
    if (AdsManager::Instance()->Disable) {
        // With ads disabled the consent service is not asked at all, but the step must still
        // settle and time must still resume, or the game would stay frozen.
        _settled = true;
        SetTimeScale(1);
        AdsManager::Instance()->Init();
        return;
    }
    GatherConsent([this](std::optional<std::string> errorMessage) {
        OnCompleteFunction(std::move(errorMessage));
    });
}

void GDPRManager::GatherConsent(Completion onComplete) {
    Sdks::ConsentRequestParameters parameters;
    parameters.TagForUnderAgeOfConsent = false;
    parameters.DebugSettings.Geography = Sdks::DebugGeography::Disabled;
    parameters.DebugSettings.TestDeviceHashedIds.clear();

    Completion chain = Chain(std::move(onComplete));
    // The update's answer and its time-out race; the first one goes on, once.
    auto answered = std::make_shared<bool>(false);
    ConsentService().Update(
        parameters, OnMainThread([this, chain, answered](std::optional<Sdks::FormError> error) {
            // exchange returns the old value: the first of answer and time-out reads false and
            // goes on, the later one reads true and stops. Without it a late answer could open a
            // form or run the completion a second time.
            if (std::exchange(*answered, true)) {
                return;
            }
            if (error) {
                chain(error->Message);
                return;
            }
            // Consent that already allows requests ends the step here, without a form.
            if (CanRequestAds()) {
                chain(std::nullopt);
                return;
            }
            ConsentService().LoadAndShowConsentFormIfRequired(
                OnMainThread([chain](std::optional<Sdks::FormError> formError) {
                    chain(MessageOf(formError));
                }));
        }));
    StartRoutine(UpdateTimeOut(chain, answered));
}

// Only the update is timed: a form is answered when the user has chosen, however long that is.
Engine::Routine GDPRManager::UpdateTimeOut(Completion chain, std::shared_ptr<bool> answered) {
    // Real seconds are needed because ShowGDPR has set the time scale to 0, where a wait in game
    // time would not advance.
    co_await Engine::WaitRealSeconds{UpdateTimeOutSeconds};
    if (std::exchange(*answered, true)) {
        co_return;
    }
    const std::string message = "The consent service did not answer within " +
                                std::to_string(static_cast<int>(UpdateTimeOutSeconds)) + " s" +
                                "; the ads start without its answer, as after an update error";
    Engine::LogWarning("GDPRManager: " + message);
    chain(message);
}

bool GDPRManager::CanRequestAds() const {
    return ConsentService().CanRequestAds();
}

void GDPRManager::ShowPolicy() {
    // ConsentSettled() reads false again while the form is open; OnCompleteFunction sets it back,
    // and also calls Init again after each reopening.
    _settled = false;
    SetTimeScale(0);
    ShowPrivacyOptionsForm([this](std::optional<std::string> errorMessage) {
        OnCompleteFunction(std::move(errorMessage));
    });
}

void GDPRManager::ShowPrivacyOptionsForm(Completion onComplete) {
    Completion chain = Chain(std::move(onComplete));
    ConsentService().ShowPrivacyOptionsForm(
        OnMainThread([chain](std::optional<Sdks::FormError> error) { chain(MessageOf(error)); }));
}

void GDPRManager::ShowPrivacyOptionsForm() {
    // The empty completion is skipped by Chain, so this path leaves the time scale and the settled
    // flag alone and does not call Init.
    ShowPrivacyOptionsForm(Completion());
}

void GDPRManager::ResetConsentInformation() {
    ConsentService().Reset();
}

void GDPRManager::OnCompleteFunction(std::optional<std::string> /*errorMessage*/) {
    // Set before Init, so that whatever Init starts already finds the step settled. The error
    // message is ignored, so a failed update or form still leads to the ads.
    _settled = true;
    SetTimeScale(1);
    AdsManager::Instance()->Init();
}

void GDPRManager::UpdateErrorPopup(const std::optional<std::string>& /*message*/) {
    // Deliberately silent: the consent outcome is never shown to the user or logged.
}

GDPRManager::Completion GDPRManager::Chain(Completion onComplete) {
    return [this, onComplete = std::move(onComplete)](std::optional<std::string> errorMessage) {
        // Calling an empty std::function throws, hence the test.
        if (onComplete) {
            onComplete(errorMessage);
        }
        UpdateErrorPopup(errorMessage);
    };
}

std::function<void(std::optional<Sdks::FormError>)> GDPRManager::OnMainThread(
    std::function<void(std::optional<Sdks::FormError>)> handler) {
    Engine::MainThreadQueue& mainThread = Engine::Runtime::Current().MainThread();
    Engine::Ref<GDPRManager> self(*this);
    return [&mainThread, self, handler = std::move(handler)](std::optional<Sdks::FormError> error) {
        mainThread.Post([self, handler, error = std::move(error)] {
            // Checked when the queue runs the handler, not when the SDK answers, since the manager
            // can be destroyed in between and the handlers use its this pointer.
            if (self) {
                handler(error);
            }
        });
    };
}

}  // namespace OrbAds
