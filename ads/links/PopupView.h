#pragma once

#include <cstdint>
#include <string>

#include "ads/contracts/InstanceSlot.h"
#include "engine/object/Component.h"
#include "sdks/popups/PopupService.h"

namespace OrbAds {

using MessageState = Sdks::MessageState;

// Asks for a rating from the second launch on, announces updates, and insists on an internet
// connection.
class PopupView : public Engine::Component {
    ENGINE_TYPE("OrbAds.PopupView")
public:
    static Engine::Ref<PopupView> Instance() { return _Instance.RegisteredOrSearch(); }
    // The no-internet message may be shown; cleared while it is up. Set again at the first use
    // of the type in each run of the engine.
    static bool internet;

    void DeclareMessages(Engine::MessageTable& table) override;

    void OnRatePopUp();
    void OnUpdatePopUp();
    void OnMessagePopUp();
    void OnMessagePopUp(const std::string& title, const std::string& message);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Sets internet when this is the first use of the type in the current run.
    static void StartInternetForRun();
    Engine::Routine AskForRatingLater();
    void OnRateComplete(MessageState state);
    void OnDialogComplete(MessageState state);
    void OnMessageComplete(MessageState state);

    static inline InstanceSlot<PopupView> _Instance;
    static inline uint64_t _internetRun = 0;
    Sdks::PopupService::ListenerId _rateListener = 0;
    Sdks::PopupService::ListenerId _dialogListener = 0;
    Sdks::PopupService::ListenerId _messageListener = 0;
};

}  // namespace OrbAds
