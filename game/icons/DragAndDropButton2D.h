#pragma once

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {
class Camera;
class GridLayoutGroup;
class RectTransform;
struct PointerEventData;
}  // namespace Engine

namespace GlimmoEncore {

class Glimmo;
class GlimmoDabu;

// Drags a costume icon over the stage, previews the free slot under the pointer, drops on it,
// or glides the icon home. Needs a Glimmo on the same object.
class DragAndDropButton2D final : public Engine::Component,
                                  public Engine::IBeginDragHandler,
                                  public Engine::IDragHandler,
                                  public Engine::IEndDragHandler {
    ENGINE_TYPE("GlimmoEncore.DragAndDropButton2D")
public:
    static constexpr float ReturnSpeed = 10;
    static constexpr float MinimumSnapDistance = 0.01f;

    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Camera> mainCamera;
    // Home in the tray: the local position when the icon was created.
    Engine::Vector3 originalPosition;
    bool shouldLerpBack = false;
    bool isOnValidTarget = false;
    Engine::Ref<Engine::GridLayoutGroup> gridLayout;
    bool CanDrag = true;
    Engine::Ref<Glimmo> currentGlimm;
    // The slot this icon previewed last.
    Engine::Ref<GlimmoDabu> _currentGlimmoDabu;

    void Reflect(Engine::Reflector& reflector) override;
    void DeclareMessages(Engine::MessageTable& table) override;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    void HandleTargetDetection(const Engine::PointerEventData& eventData);
    void HandleSuccessfulDrop();
    void LerpBackToOriginalPosition();
    void SetGridLayoutEnabled(bool enabled);
    // Sets the tray grid's flag, waits `delay` seconds of game time, then sets the opposite.
    Engine::Routine ToggleGridLayout(bool enabled, float delay);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Routine ArrangeTray();
    // The main camera bound at creation, or found now when the scene made it later.
    Engine::Camera* MainCamera();
    void MoveToPointer(const Engine::PointerEventData& eventData);
    void ReturnHome();
};

}  // namespace GlimmoEncore
