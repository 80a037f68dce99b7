// Placeholder until the stage issue fills it in; the owner replaces this file whole.
#include "game/stage/GlimmoDabu.h"

namespace GlimmoEncore {

void GlimmoDabu::Reflect(Engine::Reflector&) {}
void GlimmoDabu::ResetCostume() {}
std::string GlimmoDabu::AppearAnimation() const {
    return {};
}
void GlimmoDabu::PlaySound1() {}
void GlimmoDabu::PlaySound2() {}
void GlimmoDabu::EnableSettingsPanel() {}
void GlimmoDabu::DiscardSettingsPanel() {}
void GlimmoDabu::MuteCurrentSound(bool) {}
void GlimmoDabu::PlayCurrentSound(bool) {}
void GlimmoDabu::SetMuteCurrentButton() {}
void GlimmoDabu::SetUnMuteCurrentButton() {}
void GlimmoDabu::MuteOtherDabus() {}
void GlimmoDabu::UnMuteAllSounds() {}
void GlimmoDabu::SetTween() {}
void GlimmoDabu::OnEnable() {}
void GlimmoDabu::Start() {}
void GlimmoDabu::Update() {}
void GlimmoDabu::InitializeComponents() {}
void GlimmoDabu::StoreOriginalState() {}
void GlimmoDabu::InitializeButtonListeners() {}
void GlimmoDabu::UpdateSpriteState() {}
void GlimmoDabu::GetTouchInput() {}
void GlimmoDabu::HandleCharacterAlignment() {}

}  // namespace GlimmoEncore
