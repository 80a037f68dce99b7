#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/present/Presenter.h"
#include "sdks/popups/PopupService.h"

namespace Engine {
class Runtime;
}

namespace Sdks {

// The native popup service of this platform: dialogs and messages go to the runtime's
// presenter (drawn on the desktop, answered by a test or script headless), pages open through
// the system's URL handler. A pressed button is handed to the main thread and reported to the
// listeners of its completion event at the start of the next frame, as the phone plugin does.
// Every popup is traced as a "dialog" record when shown and again when answered.
class SandboxPopupService final : public PopupService {
public:
    explicit SandboxPopupService(Engine::Runtime& runtime);
    // Takes away whatever it still shows: nothing answers once the service is gone.
    ~SandboxPopupService() override;

    SandboxPopupService(const SandboxPopupService&) = delete;
    SandboxPopupService& operator=(const SandboxPopupService&) = delete;

    void ShowDialog(const std::string& title, const std::string& message,
                    const std::string& positiveButton, const std::string& negativeButton,
                    std::optional<std::string> url = std::nullopt) override;
    void ShowMessage(const std::string& title, const std::string& message,
                     const std::string& button) override;
    void OpenWebPage(const std::string& url) override;

    ListenerId OnRateComplete(Listener listener) override;
    ListenerId OnDialogComplete(Listener listener) override;
    ListenerId OnMessageComplete(Listener listener) override;
    void RemoveListener(ListenerId id) override;

    void RequestTrackingAuthorization(TrackingAnswer onAnswer = {}) override;

    // The platform's store-rating popup: rate (RATED), remind later (REMIND), decline
    // (DECLINED), reported through the rate completion event. The game never shows one; a test
    // or script may.
    void ShowRatePopup(const std::string& title, const std::string& message,
                       const std::string& rateButton, const std::string& remindButton,
                       const std::string& declineButton);

    // The stored tracking decision, kept in the data folder like the platform keeps it.
    TrackingAuthorization Tracking();
    std::filesystem::path TrackingFile() const;

private:
    enum class Event { Rate, Dialog, Message };
    struct ListenerEntry {
        ListenerId Id;
        Event Kind;
        Listener Call;
    };
    using AnswerHandler = std::function<void(int answer)>;

    ListenerId AddListener(Event kind, Listener listener);
    // Shows the overlay and traces it; the handler gets the pressed button (-1: dismissed).
    void Present(const char* style, Engine::Overlay overlay, AnswerHandler onAnswer);
    void TraceAnswer(const char* style, const Engine::Overlay& overlay, const char* answer);
    // Hands the outcome to the main thread, where the event's listeners hear it.
    void Complete(Event event, MessageState state);
    void Notify(Event event, MessageState state);
    void AnswerTracking(TrackingAuthorization authorization);
    void LoadTracking();
    void SaveTracking();

    Engine::Runtime& _runtime;
    // Work handed to the main thread checks this, so it never reaches a service that is gone.
    std::shared_ptr<const bool> _life = std::make_shared<const bool>(true);
    std::vector<ListenerEntry> _listeners;
    ListenerId _nextListener = 1;
    std::vector<Engine::OverlayId> _open;
    std::optional<TrackingAuthorization> _tracking;
    bool _trackingPromptOpen = false;
    std::vector<TrackingAnswer> _trackingWaiters;
};

}  // namespace Sdks
