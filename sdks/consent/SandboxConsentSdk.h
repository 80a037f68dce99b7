#pragma once

// Profile member "consent" (every entry optional; read at each call, so a script may change it):
//   "geography":           where the user is: "EEA" asks for a consent form, any other region
//                          (for example "NotEEA") does not; default "NotEEA". A request's debug
//                          geography, when not disabled, takes its place.
//   "updateLatency":       real seconds before an update answers; default 0.3.
//   "formLatency":         real seconds a form takes to load before it shows; default 0.5.
//   "updateError", "formError", "privacyOptionsError": a message; when set and not empty, that
//                          call fails with it (an internal error) instead of doing its work.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/present/Presenter.h"
#include "sdks/consent/ConsentSdk.h"

namespace Engine {
class Runtime;
}

namespace Sdks {

// The consent service of this platform. The user's choice is kept in consent.json in the data
// folder, so it holds over restarts. Forms go to the runtime's presenter as consent-form
// overlays with the buttons "Consent" and "Do not consent" (drawn on the desktop, answered by a
// test or script headless). Every answer comes from the sandbox's worker thread, after the
// profile's latency; an update fails with a network error while the device is offline. Every
// request and answer is traced as a "consent" record.
class SandboxConsentSdk final : public ConsentSdk {
public:
    enum class Choice { Consent, DoNotConsent };
    static constexpr const char* ConsentButton = "Consent";
    static constexpr const char* DoNotConsentButton = "Do not consent";

    explicit SandboxConsentSdk(Engine::Runtime& runtime);
    // Takes away a form still on screen: nothing answers once the service is gone.
    ~SandboxConsentSdk() override;

    SandboxConsentSdk(const SandboxConsentSdk&) = delete;
    SandboxConsentSdk& operator=(const SandboxConsentSdk&) = delete;

    void Update(const ConsentRequestParameters& parameters, Completion onDone) override;
    bool CanRequestAds() const override;
    ConsentStatus Status() const override;
    void LoadAndShowConsentFormIfRequired(Completion onDone) override;
    void ShowPrivacyOptionsForm(Completion onDone) override;
    void Reset() override;

    std::optional<Choice> StoredChoice() const;
    std::filesystem::path ChoiceFile() const;

private:
    enum class Form { Consent, PrivacyOptions };

    // Runs onDone with the error on the worker thread after `latency`; `apply` first, when the
    // call worked.
    void Answer(const char* call, double latency, std::optional<FormError> error, Completion onDone,
                std::function<void()> apply = {});
    // Loads the form, shows it and answers when the user has chosen or dismissed it.
    void LoadAndShow(Form form, const char* call, Completion onDone);
    void Show(Form form, const char* call, Completion onDone);
    void Choose(Choice choice);
    // Forms need the consent information of an update first.
    std::optional<FormError> NotUpdated() const;
    // Why a form cannot come up now, or none.
    std::optional<FormError> FormProblem(const char* profileErrorKey) const;
    void TraceRequest(const char* call, nlohmann::ordered_json fields = {});
    void LoadChoice();
    void SaveChoice();

    Engine::Runtime& _runtime;
    // Work left with the scheduler or the presenter checks this, so it never reaches a service
    // that is gone.
    std::shared_ptr<const bool> _life = std::make_shared<const bool>(true);
    // A form is loading or on screen; another form waits for it to go.
    bool _formBusy = false;
    std::optional<Engine::OverlayId> _openForm;

    // Read from any thread, as the real service allows; written at answers on the worker.
    mutable std::mutex _mutex;
    std::optional<Choice> _choice;
    bool _updated = false;
    bool _formRequired = false;
};

}  // namespace Sdks
