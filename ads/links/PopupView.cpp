// Placeholder until the popups are built.
#include "ads/links/PopupView.h"

namespace OrbAds {

bool PopupView::internet = true;

void PopupView::DeclareMessages(Engine::MessageTable&) {}
void PopupView::OnRatePopUp() {}
void PopupView::OnUpdatePopUp() {}
void PopupView::OnMessagePopUp() {}
void PopupView::OnMessagePopUp(const std::string&, const std::string&) {}
void PopupView::OnEnable() {}
void PopupView::Start() {}
void PopupView::Update() {}
void PopupView::OnDisable() {}
Engine::Routine PopupView::AskForRatingLater() {
    co_return;
}
void PopupView::OnRateComplete(MessageState) {}
void PopupView::OnDialogComplete(MessageState) {}
void PopupView::OnMessageComplete(MessageState) {}

}  // namespace OrbAds
