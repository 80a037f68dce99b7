/*
 * Decides when the system popups appear and listens for their answers. Start either records the
 * first launch or schedules a rating request, while Update watches the connection each frame and
 * raises the no-internet message. The static flag internet keeps that message from being raised
 * again every frame; OnMessageComplete sets it again once a message is answered. Listeners exist
 * only between OnEnable and OnDisable.
 */
#include "ads/links/PopupView.h"

#include "ads/links/NativeDialog.h"
#include "ads/links/StoreLinks.h"
#include "engine/device/Device.h"
#include "engine/object/Messages.h"
#include "engine/runtime/Engine.h"
#include "sdks/Sdks.h"

namespace OrbAds {

namespace {

constexpr const char* RateFirstTimeKey = "RateFirstTime";
// Counted from Start, on launches after the first.
constexpr double RatingDelaySeconds = 3;

}  // namespace

bool PopupView::internet = true;

// Statics can outlive one run of the engine, so the run's serial number is compared with the one
// last seen. A new number resets the flag once; later calls in the same run leave it alone.
void PopupView::StartInternetForRun() {
    const uint64_t run = Engine::Runtime::Current().Serial();
    if (_internetRun != run) {
        _internetRun = run;
        internet = true;
    }
}

void PopupView::DeclareMessages(Engine::MessageTable& table) {
    table.Add("OnRatePopUp", &PopupView::OnRatePopUp);
    table.Add("OnUpdatePopUp", &PopupView::OnUpdatePopUp);
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    table.Add("OnMessagePopUp", static_cast<void (PopupView::*)()>(&PopupView::OnMessagePopUp));
}

void PopupView::Awake() {
    StartInternetForRun();
    _Instance.Claim(*this);
}

// The ids are kept so OnDisable can remove exactly these listeners. Each callback holds a Ref and
// tests it, so an answer that arrives after this component is gone is dropped.
void PopupView::OnEnable() {
    Sdks::PopupService& popups = Sdks::Popups(Engine::Runtime::Current());
    Engine::Ref<PopupView> self(this);
    _rateListener = popups.OnRateComplete([self](MessageState state) {
        if (self) {
            self->OnRateComplete(state);
        }
    });
    _dialogListener = popups.OnDialogComplete([self](MessageState state) {
        if (self) {
            self->OnDialogComplete(state);
        }
    });
    _messageListener = popups.OnMessageComplete([self](MessageState state) {
        if (self) {
            self->OnMessageComplete(state);
        }
    });
}

void PopupView::OnDisable() {
    // Zero stands for no listener. With nothing to remove, the popup service is not even asked
    // for.
    if (_rateListener == 0 && _dialogListener == 0 && _messageListener == 0) {
        return;
    }
    Sdks::PopupService& popups = Sdks::Popups(Engine::Runtime::Current());
    // Goes over pointers to the members, so that the zero written below lands in the fields and a
    // second OnDisable returns early.
    for (Sdks::PopupService::ListenerId* id :
         {&_rateListener, &_dialogListener, &_messageListener}) {
        popups.RemoveListener(*id);
        *id = 0;
    }
}

void PopupView::Start() {
    Engine::Prefs& prefs = Engine::Runtime::Current().GetPrefs();
    if (prefs.GetInt(RateFirstTimeKey) != 0) {
        StartRoutine(AskForRatingLater());
    } else {
        // The first launch never asks for a rating.
        prefs.SetInt(RateFirstTimeKey, 1);
    }
}

Engine::Routine PopupView::AskForRatingLater() {
    co_await Engine::WaitSeconds{RatingDelaySeconds};
    OnRatePopUp();
}

void PopupView::Update() {
    StartInternetForRun();
    // While offline, the first frame shows the message and clears the flag; the following frames
    // find it false and stay quiet until the message is answered.
    if (!Engine::Runtime::Current().GetDevice().IsInternetReachable() && internet) {
        OnMessagePopUp();
        internet = false;
    }
}

void PopupView::OnRatePopUp() {
    NativeRateUS ratePopUp(
        "Help Us Improve",
        "Thank you for using our app! Your feedback is incredibly valuable to us as it helps us "
        "improve and provide you with a better experience. We value your opinion and would love "
        "to hear your feedback!If you have a moment, we would greatly appreciate it if you could "
        "rate our app and share your thoughts. Your voice will help us grow and continue to "
        "deliver a product that you love. Thank you again for your support!",
        "Rate Now", "Later");
    // Must come before init, which hands on the link as it stands then.
    ratePopUp.SetUrlString(StoreDetailsPage(Engine::Runtime::Current().Application().Identifier));
    ratePopUp.init();
}

void PopupView::OnUpdatePopUp() {
    NativeDialog updatePopUp(
        "New Update Available",
        "We've made some exciting improvements to our app and would love for you to experience "
        "them! By updating to the latest version, you'll enjoy new features, bug fixes, and "
        "overall enhanced performance.So, don't wait any longer, Click the 'Update Now' button "
        "to take advantage of all the new features and improvements. Thank you for your support!",
        "Update Now", "Later");
    updatePopUp.init();
}

void PopupView::OnMessagePopUp() {
    NativeMessage("Not Connected To The Internet!",
                  "To Play The Game You Have To Connect To A Network");
}

void PopupView::OnMessagePopUp(const std::string& title, const std::string& message) {
    NativeMessage(title, message, "Ok");
}

void PopupView::OnRateComplete(MessageState state) {
    if (state == MessageState::RATED) {
        Engine::LogInfo("Rate Button pressed");
    } else if (state == MessageState::DECLINED) {
        Engine::LogInfo("Declined Button pressed");
    }
}

void PopupView::OnDialogComplete(MessageState) {}

// Runs for any completed message, including one shown with a caller's own title and text.
void PopupView::OnMessageComplete(MessageState) {
    Engine::LogInfo("Ok button Clicked");
    // Lets the no-internet message come back on the next frame while the device stays offline.
    StartInternetForRun();
    internet = true;
}

}  // namespace OrbAds
