#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Sdks {

// How a native dialog or message ended.
enum class MessageState {
    OK = 0,
    YES = 1,
    NO = 2,
    RATED = 3,
    REMIND = 4,
    DECLINED = 5,
    CLOSED = 6
};
const char* MessageStateName(MessageState state);

// The user's answer to the platform's ad-tracking permission prompt (iOS).
enum class TrackingAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
const char* TrackingAuthorizationName(TrackingAuthorization authorization);

// The native popup service: system alert dialogs, message boxes and opening a web page. Its
// answers reach the main thread; listeners of the completion events are called there.
class PopupService {
public:
    using Listener = std::function<void(MessageState)>;
    using ListenerId = uint64_t;
    using TrackingAnswer = std::function<void(TrackingAuthorization)>;

    virtual ~PopupService() = default;

    // A dialog with a positive and a negative button. The positive button opens `url` as a
    // web page when one is given; either button then ends the dialog (YES or NO).
    virtual void ShowDialog(const std::string& title, const std::string& message,
                            const std::string& positiveButton, const std::string& negativeButton,
                            std::optional<std::string> url = std::nullopt) = 0;
    // A message with one button (OK).
    virtual void ShowMessage(const std::string& title, const std::string& message,
                             const std::string& button) = 0;
    virtual void OpenWebPage(const std::string& url) = 0;

    // The completion events: the store-rating popup, the two-button dialog, the message.
    virtual ListenerId OnRateComplete(Listener listener) = 0;
    virtual ListenerId OnDialogComplete(Listener listener) = 0;
    virtual ListenerId OnMessageComplete(Listener listener) = 0;
    virtual void RemoveListener(ListenerId id) = 0;

    // Asks for the ad-tracking permission. The platform prompts only while the user has not
    // decided; otherwise it answers with the stored decision. The answer reaches the main thread.
    virtual void RequestTrackingAuthorization(TrackingAnswer onAnswer = {}) = 0;
};

}  // namespace Sdks
