#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/contracts/InstanceSlot.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "sdks/consent/ConsentSdk.h"

namespace OrbAds {

// Gathers privacy consent through the consent SDK before any ad network starts, and reopens
// the privacy options on request. Whatever the outcome, its completion resumes the game's
// time and initialises the networks.
class GDPRManager : public Engine::Component {
    ENGINE_TYPE("OrbAds.GDPRManager")
public:
    // Called once when a consent step ends, with the error's message or none.
    using Completion = std::function<void(std::optional<std::string> errorMessage)>;

    static Engine::Ref<GDPRManager> Instance() { return _Instance.RegisteredOrSearch(); }

    void DeclareMessages(Engine::MessageTable& table) override;

    // The consent step of the facade's start sequence.
    void ShowGDPR();
    // Updates the consent information and shows the form if required.
    void GatherConsent(Completion onComplete);
    bool CanRequestAds() const;
    // The consent step has ended and no privacy options form is open. Until then no ad is
    // requested and the game's time waits.
    bool ConsentSettled() const { return _settled; }
    // How long the consent service may take to answer an update before the step goes on without
    // it, as after an update error: a phone on a poor network answers a small request well within
    // it, and a player is not left on the first screen much longer than that.
    static constexpr double UpdateTimeOutSeconds = 10;
    // Reopens the privacy options form with the same completion as the start.
    void ShowPolicy();
    void ShowPrivacyOptionsForm(Completion onComplete);
    // The same without a completion of its own, for scene buttons.
    void ShowPrivacyOptionsForm();
    void ResetConsentInformation();

protected:
    void Awake() override { _Instance.Claim(*this); }

private:
    void OnCompleteFunction(std::optional<std::string> errorMessage);
    // Goes on as after an update error when the service has not answered in time.
    Engine::Routine UpdateTimeOut(Completion chain, std::shared_ptr<bool> answered);
    void UpdateErrorPopup(const std::optional<std::string>& message);
    // The caller's completion (when there is one), then UpdateErrorPopup.
    Completion Chain(Completion onComplete);
    // Hands a consent SDK answer to the main thread whatever thread it arrives on, and drops it
    // once this manager is gone.
    std::function<void(std::optional<Sdks::FormError>)> OnMainThread(
        std::function<void(std::optional<Sdks::FormError>)> handler);

    static inline InstanceSlot<GDPRManager> _Instance;
    bool _settled = false;
};

}  // namespace OrbAds
