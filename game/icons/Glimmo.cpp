// Placeholder until the stage issue fills it in; the owner replaces this file whole.
#include "game/icons/Glimmo.h"

#include "game/data/GlimmoData.h"

namespace GlimmoEncore {

int32_t Glimmo::EquipCount() {
    return 0;
}
void Glimmo::SetEquipCount(int32_t) {}
void Glimmo::Reflect(Engine::Reflector&) {}
void Glimmo::RewardedAdsButtonSet() {}
void Glimmo::RewardedAdUnlockGlimmo() {}
void Glimmo::AssignCostume(GlimmoDabu&) {}
void Glimmo::UnEquipCostume(GlimmoDabu&) {}
const GlimmoDataContainer& Glimmo::CurrentCharacter() const {
    return glimmoData->_charactersDataMode1.at(static_cast<size_t>(index));
}
void Glimmo::Start() {}

}  // namespace GlimmoEncore
