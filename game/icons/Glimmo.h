#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace GlimmoEncore {

class DragAndDropButton2D;
class GlimmoDabu;
class GlimmoData;
struct GlimmoDataContainer;

// A costume icon in the tray. Dropped on a free slot it puts its character there; the fourth
// icon on starts locked behind a rewarded advertisement.
class Glimmo final : public Engine::Component {
    ENGINE_TYPE("GlimmoEncore.Glimmo")
public:
    int32_t index = 0;
    Engine::Ref<Engine::GameObject> equippedButton;
    Engine::Ref<Engine::GameObject> activedButton;
    std::shared_ptr<GlimmoData> glimmoData;
    Engine::Ref<DragAndDropButton2D> _dragAndDropButton2D;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Button> button;

    // Equips over the life of the installation, kept under "EquipCount".
    static int32_t EquipCount();
    static void SetEquipCount(int32_t value);

    void Reflect(Engine::Reflector& reflector) override;

    void RewardedAdsButtonSet();
    void RewardedAdUnlockGlimmo();
    void AssignCostume(GlimmoDabu& glimmoDabu);
    void UnEquipCostume(GlimmoDabu& glimmoDabu);
    const GlimmoDataContainer& CurrentCharacter() const;

protected:
    void Start() override;
};

}  // namespace GlimmoEncore
