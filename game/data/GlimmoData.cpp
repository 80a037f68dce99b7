// Placeholder until the stage issue fills it in; the owner replaces this file whole.
#include "game/data/GlimmoData.h"

#include "engine/reflect/Reflector.h"

namespace GlimmoEncore {

std::string ModeName(Modes mode) {
    return "Mode" + std::to_string(static_cast<int>(mode) + 1);
}

void GlimmoDataContainer::Reflect(Engine::Reflector&) {}
void GlimmoData::Reflect(Engine::Reflector&) {}
void GlimmoData::AssignData() {}
void GlimmoData::AssignDefaultScale() {}
void GlimmoData::AssignDefaultPos() {}
void GlimmoData::AssignTruetoScaleandTransform() {}
void GlimmoData::Save() {}

}  // namespace GlimmoEncore

std::span<const Engine::EnumEntry> Engine::EnumInfo<GlimmoEncore::Modes>::Entries() {
    static constexpr EnumEntry entries[] = {
        {"Mode1", 0}, {"Mode2", 1}, {"Mode3", 2}, {"Mode4", 3}, {"Mode5", 4}};
    return entries;
}
