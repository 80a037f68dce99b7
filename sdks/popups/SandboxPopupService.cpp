/*
 * Shows popups as overlays of the runtime's presenter and turns the pressed button into an outcome
 * for listeners. Each kind of popup builds an overlay and passes it through Present, which traces
 * it, notes it in _open and narrows the presenter's answer to a button index or Dismissed.
 * Dialogs, messages and rate popups then go through Complete to Notify on the main thread. The
 * tracking prompt takes its own path: requests queue in _trackingWaiters, the decision is cached
 * in _tracking and kept in a state file, and AnswerTracking empties the queue.
 */
#include "sdks/popups/SandboxPopupService.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/device/PlatformServices.h"
#include "engine/runtime/Runtime.h"
#include "sdks/Sdks.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "sdks/sandbox/StateFile.h"

namespace Sdks {

namespace {

constexpr int Dismissed = -1;

const char* TrackingPromptText =
    "Your data will be used to show you ads that are more relevant to you.";

// The match is exact, so "Denied" gives Denied while "denied" gives nothing, which LoadTracking
// treats as an unreadable decision.
std::optional<TrackingAuthorization> TrackingFromName(const std::string& name) {
    for (auto authorization :
         {TrackingAuthorization::NotDetermined, TrackingAuthorization::Restricted,
          TrackingAuthorization::Denied, TrackingAuthorization::Authorized}) {
        if (name == TrackingAuthorizationName(authorization)) {
            return authorization;
        }
    }
    return std::nullopt;
}

}  // namespace

PopupService& Popups(Engine::Runtime& runtime) {
    return AttachedOrSandbox<PopupService, SandboxPopupService>(runtime);
}

SandboxPopupService::SandboxPopupService(Engine::Runtime& runtime) : _runtime(runtime) {}

SandboxPopupService::~SandboxPopupService() {
    for (Engine::OverlayId id : _open) {
        _runtime.GetPresenter().Close(id);
    }
}

void SandboxPopupService::ShowDialog(const std::string& title, const std::string& message,
                                     const std::string& positiveButton,
                                     const std::string& negativeButton,
                                     std::optional<std::string> url) {
    Engine::Overlay overlay{
        Engine::OverlayKind::Dialog, title, message, {positiveButton, negativeButton}};
    // The key is set only for a given address, because Present tests for its presence to decide
    // whether the trace record gets a url.
    if (url) {
        overlay.Details["url"] = *url;
    }
    // Answers are positions in the button list above: 0 is the positive button, 1 the negative
    // one. The address is captured by value because the handler may run after the caller's
    // arguments are gone.
    Present("dialog", std::move(overlay), [this, url](int answer) {
        if (answer == 0) {
            // A dialog without an address opens nothing.
            if (url) {
                OpenWebPage(*url);
            }
            Complete(Event::Dialog, MessageState::YES);
        } else if (answer == 1) {
            Complete(Event::Dialog, MessageState::NO);
        } else {
            Complete(Event::Dialog, MessageState::CLOSED);
        }
    });
}

void SandboxPopupService::ShowMessage(const std::string& title, const std::string& message,
                                      const std::string& button) {
    Engine::Overlay overlay{Engine::OverlayKind::Message, title, message, {button}};
    Present("message", std::move(overlay), [this](int answer) {
        Complete(Event::Message, answer == 0 ? MessageState::OK : MessageState::CLOSED);
    });
}

void SandboxPopupService::ShowRatePopup(const std::string& title, const std::string& message,
                                        const std::string& rateButton,
                                        const std::string& remindButton,
                                        const std::string& declineButton) {
    Engine::Overlay overlay{
        Engine::OverlayKind::Dialog, title, message, {rateButton, remindButton, declineButton}};
    Present("rate", std::move(overlay), [this](int answer) {
        static constexpr MessageState ByButton[] = {MessageState::RATED, MessageState::REMIND,
                                                    MessageState::DECLINED};
        // The array follows the button order, so answer 1 gives REMIND; a dismissal arrives as -1
        // and must not index the array.
        Complete(Event::Rate, answer >= 0 && answer < 3 ? ByButton[answer] : MessageState::CLOSED);
    });
}

void SandboxPopupService::OpenWebPage(const std::string& url) {
    // Refusals are logged by the platform services.
    _runtime.Services().OpenUrl(url);
}

PopupService::ListenerId SandboxPopupService::OnRateComplete(Listener listener) {
    return AddListener(Event::Rate, std::move(listener));
}

PopupService::ListenerId SandboxPopupService::OnDialogComplete(Listener listener) {
    return AddListener(Event::Dialog, std::move(listener));
}

PopupService::ListenerId SandboxPopupService::OnMessageComplete(Listener listener) {
    return AddListener(Event::Message, std::move(listener));
}

PopupService::ListenerId SandboxPopupService::AddListener(Event kind, Listener listener) {
    // One counter serves all three events, so RemoveListener can find an entry by id without
    // knowing its event.
    ListenerId id = _nextListener++;
    _listeners.push_back({id, kind, std::move(listener)});
    return id;
}

void SandboxPopupService::RemoveListener(ListenerId id) {
    std::erase_if(_listeners, [id](const ListenerEntry& entry) { return entry.Id == id; });
}

void SandboxPopupService::Present(const char* style, Engine::Overlay overlay,
                                  AnswerHandler onAnswer) {
    nlohmann::ordered_json fields = {
        {"style", style}, {"title", overlay.Title}, {"buttons", overlay.Buttons}};
    if (overlay.Details.contains("url")) {
        fields["url"] = overlay.Details["url"];
    }
    _runtime.GetTrace().Record("dialog", std::move(fields));

    // The handler has to erase its own overlay from _open, but the id is known only after Show
    // returns; the shared cell lets the handler read the value stored later.
    auto id = std::make_shared<Engine::OverlayId>(0);
    // The presenter gets this copy, while the original moves into the handler, which still needs
    // the title and buttons to check and trace the answer.
    Engine::Overlay shown = overlay;
    *id = _runtime.GetPresenter().Show(
        std::move(shown), [this, id, style, overlay = std::move(overlay),
                           onAnswer = std::move(onAnswer)](int answer) {
            std::erase(_open, *id);
            // With two buttons, 0 and 1 count as pressed; -1 or 2 is traced as null and handed on
            // as Dismissed, so handlers see only valid indexes or -1.
            const bool pressed = answer >= 0 && answer < static_cast<int>(overlay.Buttons.size());
            TraceAnswer(style, overlay, pressed ? overlay.Buttons[answer].c_str() : nullptr);
            onAnswer(pressed ? answer : Dismissed);
        });
    _open.push_back(*id);
}

void SandboxPopupService::TraceAnswer(const char* style, const Engine::Overlay& overlay,
                                      const char* answer) {
    nlohmann::ordered_json fields = {
        {"style", style}, {"title", overlay.Title}, {"buttons", overlay.Buttons}};
    fields["answer"] = answer ? nlohmann::ordered_json(answer) : nlohmann::ordered_json();
    _runtime.GetTrace().Record("dialog", std::move(fields));
}

void SandboxPopupService::Complete(Event event, MessageState state) {
    _runtime.MainThread().Post([this, life = std::weak_ptr<const bool>(_life), event, state] {
        if (life.lock()) {
            Notify(event, state);
        }
    });
}

void SandboxPopupService::Notify(Event event, MessageState state) {
    // A listener may add or remove listeners; those removed meanwhile are not called.
    std::vector<ListenerId> ids;
    // Only ids are gathered, since a pointer or iterator into _listeners could dangle once a
    // listener adds or removes an entry. A listener added during the round is not in ids and first
    // hears the next event.
    for (const ListenerEntry& entry : _listeners) {
        if (entry.Kind == event) {
            ids.push_back(entry.Id);
        }
    }
    for (ListenerId id : ids) {
        auto found = std::find_if(_listeners.begin(), _listeners.end(),
                                  [id](const ListenerEntry& entry) { return entry.Id == id; });
        if (found == _listeners.end()) {
            continue;
        }
        // The callable is copied out because a listener that removes itself would otherwise
        // destroy the function while it runs.
        Listener call = found->Call;
        try {
            call(state);
        } catch (const std::exception& error) {
            _runtime.GetLog().Error(std::string("A popup listener failed on ") +
                                    MessageStateName(state) + ": " + error.what());
        }
    }
}

void SandboxPopupService::RequestTrackingAuthorization(TrackingAnswer onAnswer) {
    // The waiter is queued before the decision is checked, so both the immediate answer and the
    // prompt's answer find it in the list. A request without a callback can still open the prompt.
    if (onAnswer) {
        _trackingWaiters.push_back(std::move(onAnswer));
    }
    if (Tracking() != TrackingAuthorization::NotDetermined) {
        // Tracking() has just filled _tracking, so it can be dereferenced here and in the prompt's
        // handler.
        AnswerTracking(*_tracking);
        return;
    }
    if (_trackingPromptOpen) {
        return;  // one prompt answers every request made while it is up
    }
    _trackingPromptOpen = true;
    Engine::Overlay overlay{Engine::OverlayKind::Dialog,
                            "Allow \"" + _runtime.Application().ProductName +
                                "\" to track your activity across other companies' apps and "
                                "websites?",
                            TrackingPromptText,
                            {"Ask App Not to Track", "Allow"}};
    Present("tracking", std::move(overlay), [this](int answer) {
        _trackingPromptOpen = false;
        // The refusal comes first here, the reverse of ShowDialog: 0 is Denied and 1 is
        // Authorized.
        if (answer == 0) {
            _tracking = TrackingAuthorization::Denied;
        } else if (answer == 1) {
            _tracking = TrackingAuthorization::Authorized;
        }
        // A dismissed prompt decides nothing; the next request asks again.
        if (*_tracking != TrackingAuthorization::NotDetermined) {
            SaveTracking();
        }
        // After a dismissal the waiters are answered too, with NotDetermined, rather than left for
        // a later prompt.
        AnswerTracking(*_tracking);
    });
}

void SandboxPopupService::AnswerTracking(TrackingAuthorization authorization) {
    std::vector<TrackingAnswer> waiters;
    // Swapping empties the queue before the answers run, so each request is answered once and one
    // made inside an answer joins a fresh list.
    waiters.swap(_trackingWaiters);
    _runtime.MainThread().Post([this, life = std::weak_ptr<const bool>(_life), authorization,
                                waiters] {
        if (!life.lock()) {
            return;
        }
        for (const TrackingAnswer& answer : waiters) {
            try {
                answer(authorization);
            } catch (const std::exception& error) {
                _runtime.GetLog().Error(std::string("A tracking answer failed: ") + error.what());
            }
        }
    });
}

TrackingAuthorization SandboxPopupService::Tracking() {
    // The file is read on first use only; afterwards the cached value holds, so later edits to the
    // file go unnoticed.
    if (!_tracking) {
        LoadTracking();
    }
    return *_tracking;
}

std::filesystem::path SandboxPopupService::TrackingFile() const {
    return _runtime.Options().DataDir / "tracking.json";
}

void SandboxPopupService::LoadTracking() {
    // Set before any early return, because Tracking() dereferences _tracking whatever the outcome
    // of the read.
    _tracking = TrackingAuthorization::NotDetermined;
    std::optional<nlohmann::json> document = ReadStateFile(TrackingFile());
    if (!document) {
        return;
    }
    std::optional<TrackingAuthorization> stored;
    // A document that is not an object, or that names no known decision, leaves stored empty and
    // ends in the warning below.
    if (document->is_object()) {
        stored = TrackingFromName(ProfileValue<std::string>(*document, "authorization", ""));
    }
    if (!stored) {
        _runtime.GetLog().Warning("The tracking decision in " + TrackingFile().string() +
                                  " could not be read; the user will be asked again");
        return;
    }
    _tracking = *stored;
}

void SandboxPopupService::SaveTracking() {
    const std::filesystem::path file = TrackingFile();
    if (!WriteStateFile(file, {{"authorization", TrackingAuthorizationName(*_tracking)}})) {
        _runtime.GetLog().Error("Could not keep the tracking decision in " + file.string() +
                                "; it holds for this run only");
    }
}

}  // namespace Sdks
