#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdks {

// Where the consent SDK pretends the user is, for testing its forms.
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography Geography = DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    ConsentDebugSettings DebugSettings;
};

// Why an update, a form load or a form show did not work.
struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

// The kinds of FormError::ErrorCode.
namespace FormErrorCode {
constexpr int Internal = 1;
constexpr int Internet = 2;
constexpr int InvalidOperation = 3;
constexpr int TimeOut = 4;
}  // namespace FormErrorCode

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
// "Unknown", "NotRequired", "Required", "Obtained".
std::string_view ConsentStatusName(ConsentStatus status);

// The consent SDK that comes with the AdMob SDK. Each answer arrives later, possibly on
// another thread; none is given before the call returns.
class ConsentSdk {
public:
    using Completion = std::function<void(std::optional<FormError>)>;

    virtual ~ConsentSdk() = default;

    // Refreshes what the SDK knows of the user's region and stored choice.
    virtual void Update(const ConsentRequestParameters& parameters, Completion onDone) = 0;
    // Whether ads may be requested with the stored consent.
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus Status() const = 0;
    // Loads the consent form and shows it when the user's region asks for one and no choice
    // is stored; answers when the form is dismissed, or at once when none was needed.
    virtual void LoadAndShowConsentFormIfRequired(Completion onDone) = 0;
    // Shows the privacy options form; answers when it is dismissed.
    virtual void ShowPrivacyOptionsForm(Completion onDone) = 0;
    // Forgets the stored consent state.
    virtual void Reset() = 0;
};

}  // namespace Sdks
