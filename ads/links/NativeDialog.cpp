/*
 * Wraps the popup service's system dialogs as small objects. NativeDialog and NativeRateUS store
 * their texts when built and send them to the service only when init is called, so the address can
 * be set in between. NativeMessage stores nothing and calls the service straight from its
 * constructor.
 */
#include "ads/links/NativeDialog.h"

#include "engine/runtime/Runtime.h"
#include "sdks/Sdks.h"

namespace OrbAds {

namespace {

// Looked up at each use rather than kept, so a dialog goes to the service of the engine that is
// running at that moment.
Sdks::PopupService& Popups() {
    return Sdks::Popups(Engine::Runtime::Current());
}

}  // namespace

NativeDialog::NativeDialog(std::string title, std::string message)
    : NativeDialog(std::move(title), std::move(message), "Yes", "No") {}

NativeDialog::NativeDialog(std::string title, std::string message, std::string yesButtonText,
                           std::string noButtonText)
    : _title(std::move(title)),
      _message(std::move(message)),
      _yesButton(std::move(yesButtonText)),
      _noButton(std::move(noButtonText)) {}

void NativeDialog::SetUrlString(std::string url) {
    urlString = std::move(url);
}

void NativeDialog::init() {
    // The kept address is deliberately not handed on: this dialog opens nothing.
    Popups().ShowDialog(_title, _message, _yesButton, _noButton);
}

NativeRateUS::NativeRateUS(std::string title, std::string message)
    : NativeRateUS(std::move(title), std::move(message), "Rate", "Later") {}

NativeRateUS::NativeRateUS(std::string title, std::string message, std::string yesButtonText,
                           std::string noButtonText)
    : _title(std::move(title)),
      _message(std::move(message)),
      _yesButton(std::move(yesButtonText)),
      _noButton(std::move(noButtonText)) {}

void NativeRateUS::SetUrlString(std::string url) {
    appLink = std::move(url);
}

// The link is read at this moment: an address set after init does not reach the dialog already
// shown.
void NativeRateUS::init() {
    Popups().ShowDialog(_title, _message, _yesButton, _noButton, appLink);
}

NativeMessage::NativeMessage(const std::string& title, const std::string& message)
    : NativeMessage(title, message, "Try Again") {}

// Nothing is kept, so a temporary object is enough to show a message.
NativeMessage::NativeMessage(const std::string& title, const std::string& message,
                             const std::string& ok) {
    Popups().ShowMessage(title, message, ok);
}

}  // namespace OrbAds
