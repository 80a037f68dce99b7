// Placeholder until the consent manager is built.
#include "ads/consent/GDPRManager.h"

namespace OrbAds {

void GDPRManager::DeclareMessages(Engine::MessageTable&) {}
void GDPRManager::ShowGDPR() {}
void GDPRManager::GatherConsent(Completion) {}
bool GDPRManager::CanRequestAds() const {
    return false;
}
void GDPRManager::ShowPolicy() {}
void GDPRManager::ShowPrivacyOptionsForm(Completion) {}
void GDPRManager::ResetConsentInformation() {}
void GDPRManager::OnCompleteFunction(std::optional<std::string>) {}
void GDPRManager::UpdateErrorPopup(const std::optional<std::string>&) {}
GDPRManager::Completion GDPRManager::Chain(Completion onComplete) {
    return onComplete;
}

}  // namespace OrbAds
