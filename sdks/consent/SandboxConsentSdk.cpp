/*
 * Plays the part of a consent SDK: the profile sets region, delays and forced errors, the
 * presenter shows the forms, and the user's choice is kept in consent.json. An Update has to
 * succeed before either form can be shown. Calls with a completion are traced as a request, may
 * pass through LoadAndShow and Show on the main thread, and finish in Answer on the scheduler's
 * worker. Because of these threads the choice and the update's result are guarded by a mutex,
 * while the marks for a form being loaded or shown are used without it.
 */
#include "sdks/consent/SandboxConsentSdk.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/device/Device.h"
#include "engine/runtime/Runtime.h"
#include "sdks/Sdks.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "sdks/sandbox/SandboxScheduler.h"
#include "sdks/sandbox/StateFile.h"

namespace Sdks {

namespace {

constexpr std::string_view ConsentService = "consent";
constexpr double DefaultUpdateLatency = 0.3;
constexpr double DefaultFormLatency = 0.5;

// These names go into consent.json as well as the trace, so they must stay the ones ChoiceFromName
// accepts, or a saved choice would be lost on the next start.
const char* ChoiceName(SandboxConsentSdk::Choice choice) {
    return choice == SandboxConsentSdk::Choice::Consent ? "Consent" : "DoNotConsent";
}

std::optional<SandboxConsentSdk::Choice> ChoiceFromName(const std::string& name) {
    if (name == "Consent") {
        return SandboxConsentSdk::Choice::Consent;
    }
    if (name == "DoNotConsent") {
        return SandboxConsentSdk::Choice::DoNotConsent;
    }
    return std::nullopt;
}

const char* DebugGeographyName(DebugGeography geography) {
    switch (geography) {
        case DebugGeography::EEA:
            return "EEA";
        case DebugGeography::NotEEA:
            return "NotEEA";
        case DebugGeography::Disabled:
            break;
    }
    return "Disabled";
}

const nlohmann::json& Section(Engine::Runtime& runtime) {
    return SandboxProfile::For(runtime).Section(ConsentService);
}

// A forced failure from the profile: the message under `key`, when set and not empty.
std::optional<FormError> ProfileError(Engine::Runtime& runtime, const char* key) {
    auto message = ProfileValue<std::string>(Section(runtime), key, "");
    if (message.empty()) {
        return std::nullopt;
    }
    // The profile supplies only the text; the code is Internal whichever call the failure was
    // meant for.
    return FormError{FormErrorCode::Internal, message};
}

}  // namespace

ConsentSdk& Consent(Engine::Runtime& runtime) {
    return AttachedOrSandbox<ConsentSdk, SandboxConsentSdk>(runtime);
}

// A choice stored by an earlier run counts from here on: Status answers Obtained and ads may be
// requested before any Update.
SandboxConsentSdk::SandboxConsentSdk(Engine::Runtime& runtime) : _runtime(runtime) {
    LoadChoice();
}

// A form still on screen is closed along with the service, since its callback works on this
// object.
SandboxConsentSdk::~SandboxConsentSdk() {
    if (_openForm) {
        _runtime.GetPresenter().Close(*_openForm);
    }
}

std::filesystem::path SandboxConsentSdk::ChoiceFile() const {
    return _runtime.Options().DataDir / "consent.json";
}

std::optional<SandboxConsentSdk::Choice> SandboxConsentSdk::StoredChoice() const {
    std::lock_guard lock(_mutex);
    return _choice;
}

// Either choice allows requests, DoNotConsent included. Without one it depends on the update:
// false before it, true after one for "NotEEA", and false after one for "EEA" until the user
// chooses.
bool SandboxConsentSdk::CanRequestAds() const {
    std::lock_guard lock(_mutex);
    return _choice.has_value() || (_updated && !_formRequired);
}

// A stored choice outranks the update's result, so the status stays Obtained even when a later
// update finds that the region requires a form.
ConsentStatus SandboxConsentSdk::Status() const {
    std::lock_guard lock(_mutex);
    if (_choice) {
        return ConsentStatus::Obtained;
    }
    if (!_updated) {
        return ConsentStatus::Unknown;
    }
    return _formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

void SandboxConsentSdk::Update(const ConsentRequestParameters& parameters, Completion onDone) {
    std::string geography = ProfileValue<std::string>(Section(_runtime), "geography", "NotEEA");
    // A debug geography in the request overrides the profile's region. It is turned into the same
    // words the profile uses, so the comparison below serves both.
    if (parameters.DebugSettings.Geography != DebugGeography::Disabled) {
        geography = DebugGeographyName(parameters.DebugSettings.Geography);
    }
    TraceRequest("Update", {{"underAgeOfConsent", parameters.TagForUnderAgeOfConsent},
                            {"geography", geography}});

    std::optional<FormError> error;
    // Reachability is tested when the call is made, not when the answer is due, and being offline
    // takes precedence over an error forced by the profile.
    if (!_runtime.GetDevice().IsInternetReachable()) {
        error = FormError{FormErrorCode::Internet,
                          "Network error: consent information cannot be updated while the "
                          "device is offline"};
    } else {
        error = ProfileError(_runtime, "updateError");
    }
    const double latency =
        ProfileValue<double>(Section(_runtime), "updateLatency", DefaultUpdateLatency);
    // Only the exact text "EEA" asks for a form; any other region in the profile, a misspelled one
    // included, counts as not requiring it.
    const bool formRequired = geography == "EEA";
    // The last argument runs only when there is no error, so a failed update leaves the result of
    // an earlier one in force.
    Answer("Update", latency, std::move(error), std::move(onDone), [this, formRequired] {
        std::lock_guard lock(_mutex);
        _updated = true;
        _formRequired = formRequired;
    });
}

void SandboxConsentSdk::LoadAndShowConsentFormIfRequired(Completion onDone) {
    const char* call = "LoadAndShowConsentFormIfRequired";
    TraceRequest(call);
    std::optional<FormError> problem = NotUpdated();
    // Tested before FormProblem, so a user who needs no form gets an answer without error even
    // while offline or while another form is up.
    if (!problem && Status() != ConsentStatus::Required) {
        Answer(call, 0, std::nullopt, std::move(onDone));
        return;
    }
    if (!problem) {
        problem = FormProblem("formError");
    }
    if (problem) {
        Answer(call, 0, std::move(problem), std::move(onDone));
        return;
    }
    LoadAndShow(Form::Consent, call, std::move(onDone));
}

// Unlike the consent form, this one does not look at Status: it comes up in every region and with
// a choice already stored, which lets the user change that choice.
void SandboxConsentSdk::ShowPrivacyOptionsForm(Completion onDone) {
    const char* call = "ShowPrivacyOptionsForm";
    TraceRequest(call);
    std::optional<FormError> problem = NotUpdated();
    if (!problem) {
        problem = FormProblem("privacyOptionsError");
    }
    if (problem) {
        Answer(call, 0, std::move(problem), std::move(onDone));
        return;
    }
    LoadAndShow(Form::PrivacyOptions, call, std::move(onDone));
}

// An update counts for this run only, because the file keeps nothing but the choice. After a
// restart or a Reset both form calls fail with InvalidOperation until Update succeeds again.
std::optional<FormError> SandboxConsentSdk::NotUpdated() const {
    std::lock_guard lock(_mutex);
    if (_updated) {
        return std::nullopt;
    }
    return FormError{FormErrorCode::InvalidOperation,
                     "Consent information has not been updated yet"};
}

// The first obstacle found is the one reported: a busy form, then a missing connection, then the
// error forced by the profile.
std::optional<FormError> SandboxConsentSdk::FormProblem(const char* profileErrorKey) const {
    if (_formBusy) {
        return FormError{FormErrorCode::InvalidOperation, "Another consent form is on screen"};
    }
    if (!_runtime.GetDevice().IsInternetReachable()) {
        return FormError{FormErrorCode::Internet,
                         "Network error: the form cannot be loaded while the device is offline"};
    }
    return ProfileError(_runtime, profileErrorKey);
}

void SandboxConsentSdk::LoadAndShow(Form form, const char* call, Completion onDone) {
    // Set before the loading delay begins, so a second form call is refused while the first is
    // still loading and not only once it is visible. Only the callback in Show clears it.
    _formBusy = true;
    const double latency =
        ProfileValue<double>(Section(_runtime), "formLatency", DefaultFormLatency);
    std::weak_ptr<const bool> life = _life;
    // The presenter belongs to the main thread, so the loaded form comes up there.
    SandboxScheduler::For(_runtime).OnMain(
        latency, [this, life, form, call, onDone = std::move(onDone)]() mutable {
            // When the service is gone by now, no form appears and onDone is not called.
            if (!life.expired()) {
                Show(form, call, std::move(onDone));
            }
        });
}

void SandboxConsentSdk::Show(Form form, const char* call, Completion onDone) {
    Engine::Overlay overlay;
    overlay.Kind = Engine::OverlayKind::ConsentForm;
    if (form == Form::Consent) {
        overlay.Title = "Your privacy";
        overlay.Text = _runtime.Application().ProductName +
                       " and its partners ask for your consent to use your data to show you "
                       "personalised ads. You can change your choice at any time in the "
                       "privacy options.";
    } else {
        overlay.Title = "Privacy options";
        overlay.Text = "Choose whether " + _runtime.Application().ProductName +
                       " may use your data to show you personalised ads.";
    }
    // The order matters: the callback below receives the position of the pressed button and takes
    // 0 for consent and 1 for refusal.
    overlay.Buttons = {ConsentButton, DoNotConsentButton};
    overlay.Details["form"] = form == Form::Consent ? "consent" : "privacyOptions";
    _runtime.GetTrace().Record(
        "consent", {{"call", call}, {"phase", "shown"}, {"form", overlay.Details["form"]}});
    // On screen it is a dialog like any other, so it is traced as one too.
    const std::string style = overlay.Details["form"];
    // Copied from the overlay before it is moved into the presenter. The callback keeps this
    // record, adds the answer and traces it a second time.
    nlohmann::ordered_json dialog = {
        {"style", style}, {"title", overlay.Title}, {"buttons", overlay.Buttons}};
    _runtime.GetTrace().Record("dialog", dialog);

    std::weak_ptr<const bool> life = _life;
    // The result is kept so that the destructor can close a form nobody has answered.
    _openForm = _runtime.GetPresenter().Show(
        std::move(overlay), [this, life, call, dialog = std::move(dialog),
                             onDone = std::move(onDone)](int answer) mutable {
            if (life.expired()) {
                return;
            }
            const auto& buttons = dialog["buttons"];
            // With two buttons only 0 and 1 are presses. Any other number, such as -1, counts as
            // dismissing the form and is traced as a null answer.
            const bool pressed = answer >= 0 && answer < static_cast<int>(buttons.size());
            dialog["answer"] = pressed ? buttons[answer] : nlohmann::ordered_json();
            _runtime.GetTrace().Record("dialog", std::move(dialog));
            // Both marks are cleared before the completion is queued, so a caller that opens the
            // next form from onDone is not refused as busy.
            _openForm.reset();
            _formBusy = false;
            std::optional<Choice> choice;
            if (answer == 0) {
                choice = Choice::Consent;
            } else if (answer == 1) {
                choice = Choice::DoNotConsent;
            }
            _runtime.GetTrace().Record(
                "consent", {{"call", call},
                            {"phase", "chosen"},
                            {"choice", choice ? nlohmann::ordered_json(ChoiceName(*choice))
                                              : nlohmann::ordered_json()}});
            // Dismissing the form keeps whatever was stored before.
            if (choice) {
                Choose(*choice);
            }
            // Dismissing is not an error either. The choice is stored before this call, so the
            // status traced with the answer already reflects it.
            Answer(call, 0, std::nullopt, std::move(onDone));
        });
}

// The lock must be released before SaveChoice, which takes the same mutex through StoredChoice.
void SandboxConsentSdk::Choose(Choice choice) {
    {
        std::lock_guard lock(_mutex);
        _choice = choice;
    }
    SaveChoice();
}

// Returns the state to that of a first run: Status is Unknown and no ads may be requested until
// the next Update. A form on screen is left alone, and a button pressed there stores a new choice.
void SandboxConsentSdk::Reset() {
    TraceRequest("Reset");
    {
        std::lock_guard lock(_mutex);
        _choice.reset();
        _updated = false;
        _formRequired = false;
    }
    std::error_code error;
    // A file that does not exist is no error here. If the removal does fail, the choice is
    // forgotten for this run only and LoadChoice finds it again on the next start.
    std::filesystem::remove(ChoiceFile(), error);
    if (error) {
        _runtime.GetLog().Error("Consent: " + ChoiceFile().string() +
                                " cannot be removed: " + error.message());
    }
}

// The common end of the calls that take a completion. A latency of 0 still goes through the worker
// instead of calling onDone directly, which keeps the promise that no answer comes before the call
// returns.
void SandboxConsentSdk::Answer(const char* call, double latency, std::optional<FormError> error,
                               Completion onDone, std::function<void()> apply) {
    std::weak_ptr<const bool> life = _life;
    SandboxScheduler::For(_runtime).OnWorker(latency, [this, life, call, error = std::move(error),
                                                       onDone = std::move(onDone),
                                                       apply = std::move(apply)] {
        if (life.expired()) {
            return;
        }
        // Applied before the trace and the completion, so both see the new status: after a first
        // update for "EEA" the trace already says Required. The function passed in must have
        // released the mutex when it returns, because Status takes it next.
        if (!error && apply) {
            apply();
        }
        nlohmann::ordered_json fields = {{"call", call}, {"phase", "answer"}};
        fields["error"] = error ? nlohmann::ordered_json(error->Message) : nlohmann::ordered_json();
        fields["status"] = ConsentStatusName(Status());
        _runtime.GetTrace().Record("consent", std::move(fields));
        if (onDone) {
            // Runs on the worker thread with the mutex free, so the completion may call back into
            // this service, for instance to load the form after an update.
            onDone(error);
        }
    });
}

void SandboxConsentSdk::TraceRequest(const char* call, nlohmann::ordered_json fields) {
    nlohmann::ordered_json record = {{"call", call}, {"phase", "request"}};
    // Merging works only with a JSON object, so a call that has no fields of its own is traced
    // with the two standard ones.
    if (fields.is_object()) {
        record.update(fields);
    }
    _runtime.GetTrace().Record("consent", std::move(record));
}

// A file that yields no state is passed over in silence, while one that does but names no known
// choice is warned about. In both cases the choice stays unset.
void SandboxConsentSdk::LoadChoice() {
    const std::filesystem::path file = ChoiceFile();
    std::optional<nlohmann::json> stored = ReadStateFile(file);
    if (!stored) {
        return;
    }
    std::optional<Choice> choice;
    // The member is looked up only in an object; a file holding, say, a bare number ends in the
    // warning below.
    if (stored->is_object()) {
        choice = ChoiceFromName(ProfileValue<std::string>(*stored, "choice", ""));
    }
    if (!choice) {
        _runtime.GetLog().Warning(
            "Consent: " + file.string() +
            " holds no choice that can be read; the user will be asked again");
        return;
    }
    std::lock_guard lock(_mutex);
    _choice = choice;
}

// A failed write leaves the choice in memory as it is, so Status goes on answering Obtained; only
// the next start will not know of it.
void SandboxConsentSdk::SaveChoice() {
    const std::filesystem::path file = ChoiceFile();
    std::optional<Choice> choice = StoredChoice();
    if (!WriteStateFile(file, {{"choice", choice ? ChoiceName(*choice) : ""}})) {
        _runtime.GetLog().Error("Consent: " + file.string() +
                                " cannot be written; the choice holds for this run only");
    }
}

}  // namespace Sdks
