#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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
    void DeclareMessages(Engine::MessageTable& table) override;

    void RewardedAdsButtonSet();
    void RewardedAdUnlockGlimmo();
    // Its costume's sheet read ahead while the icon is dragged to a slot, so the drop shows it
    // without reading it then.
    void PrepareCostume() const;
    void AssignCostume(GlimmoDabu& glimmoDabu);
    void UnEquipCostume(GlimmoDabu& glimmoDabu);
    const GlimmoDataContainer& CurrentCharacter() const;

protected:
    void Start() override;

private:
    // Gives a new object its UI rectangle: the size, centred on its anchors (the parent's
    // centre unless given), at scale 1.
    static Engine::RectTransform& SetupRectTransform(
        Engine::GameObject& obj, float width, float height,
        std::optional<Engine::Vector2> anchorMin = std::nullopt,
        std::optional<Engine::Vector2> anchorMax = std::nullopt);
    void CreateLockButton();
    void CreateVideoIcon(Engine::GameObject& lockButton);
    // False (logged) when this icon's character or the slot's parts are missing.
    bool CanDress(const GlimmoDabu& glimmoDabu) const;
    // Why `index` names no character of `glimmoData`; empty when it names one.
    std::string MissingCharacter() const;
};

}  // namespace GlimmoEncore
