// Placeholder until the stage issue fills it in; the owner replaces this file whole.
#include "game/stage/GlimmoDabuManager.h"

namespace GlimmoEncore {

void GlimmoDabuManager::Reflect(Engine::Reflector&) {}
void GlimmoDabuManager::DeclareMessages(Engine::MessageTable&) {}
void GlimmoDabuManager::ActivateAndAnimateDabus() {}
std::string GlimmoDabuManager::StartAnimation(int32_t count) {
    return count > 0 ? AnimationAppear2 : AnimationAppear;
}
void GlimmoDabuManager::DisableAllSettingsPanels() {}
void GlimmoDabuManager::MuteAllSounds(bool) {}
void GlimmoDabuManager::ResetAll() {}
void GlimmoDabuManager::GotoHome() {}
void GlimmoDabuManager::LogAnalyticsEvent(const std::string&) {}
void GlimmoDabuManager::Start() {}

}  // namespace GlimmoEncore
