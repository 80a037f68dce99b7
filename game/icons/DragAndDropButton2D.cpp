/*
 * Lets a costume icon be dragged from the tray onto a stage slot. OnBeginDrag clears the last
 * drag's state, OnDrag moves the icon and looks for a slot under the pointer, and OnEndDrag either
 * hands the slot to Glimmo::AssignCostume or sets shouldLerpBack, which Update turns into a glide
 * home. isOnValidTarget and _currentGlimmoDabu carry the target from drag to drop. CanDrag gates
 * all three handlers and is shared with Glimmo, which clears it for locked and worn icons.
 */
#include "game/icons/DragAndDropButton2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/object/Messages.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflector.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/icons/Glimmo.h"
#include "game/stage/GlimmoDabu.h"

namespace GlimmoEncore {

namespace {

constexpr const char* SlotTag = "Dabu";
// The tray grid arranges the icons once, in this many seconds after they start.
constexpr float TrayLayoutSeconds = 0.2f;

float Distance(Engine::Vector3 a, Engine::Vector3 b) {
    Engine::Vector3 d = a - b;
    return std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
}

}  // namespace

void DragAndDropButton2D::Reflect(Engine::Reflector& reflector) {
    reflector.Field("rectTransform", rectTransform);
    reflector.Field("mainCamera", mainCamera);
    reflector.Field("originalPosition", originalPosition);
    reflector.Field("shouldLerpBack", shouldLerpBack);
    reflector.Field("isOnValidTarget", isOnValidTarget);
    reflector.Field("gridLayout", gridLayout);
    reflector.Field("CanDrag", CanDrag);
    reflector.Field("currentGlimm", currentGlimm);
    reflector.Field("_currentGlimmoDabu", _currentGlimmoDabu);
}

void DragAndDropButton2D::DeclareMessages(Engine::MessageTable& table) {
    table.Add("SetGridLayoutEnabled", &DragAndDropButton2D::SetGridLayoutEnabled);
}

void DragAndDropButton2D::Awake() {
    rectTransform = GetComponent<Engine::RectTransform>();
    mainCamera = Engine::Camera::Main();
    // Kept in local space, so home moves along with the icon's parent.
    originalPosition = GetTransform().LocalPosition;
    gridLayout = GetComponentInParent<Engine::GridLayoutGroup>();
    currentGlimm = GetComponent<Glimmo>();
    if (!currentGlimm) {
        Engine::LogError(ToString() + " has no Glimmo on its object: it cannot put a costume on");
    }
}

void DragAndDropButton2D::Start() {
    StartRoutine(ArrangeTray());
}

Engine::Routine DragAndDropButton2D::ArrangeTray() {
    if (gridLayout) {
        // Grid on, 0.2 seconds of game time, grid off: from then on the icons' positions belong to
        // the drag and the glide, not to the layout.
        co_await ToggleGridLayout(true, TrayLayoutSeconds);
    }
}

Engine::Routine DragAndDropButton2D::ToggleGridLayout(bool enabled, float delay) {
    SetGridLayoutEnabled(enabled);
    co_await Engine::WaitSeconds{delay};
    SetGridLayoutEnabled(!enabled);
}

void DragAndDropButton2D::SetGridLayoutEnabled(bool enabled) {
    if (Engine::GridLayoutGroup* grid = gridLayout.Get()) {
        grid->SetEnabled(enabled);
    }
}

void DragAndDropButton2D::Update() {
    if (shouldLerpBack) {
        LerpBackToOriginalPosition();
    }
}

void DragAndDropButton2D::OnBeginDrag(Engine::PointerEventData&) {
    if (!CanDrag) {
        return;
    }
    // A drag can begin while ArrangeTray is still waiting; a grid left on could pull the icon back
    // into its cell.
    SetGridLayoutEnabled(false);
    shouldLerpBack = false;
    isOnValidTarget = false;
    if (const Glimmo* glimmo = currentGlimm.Get()) {
        // Asks for the costume's picture now, so that it can load while the icon is on its way to
        // a slot.
        glimmo->PrepareCostume();
    }
}

void DragAndDropButton2D::OnDrag(Engine::PointerEventData& eventData) {
    if (!CanDrag) {
        return;
    }
    MoveToPointer(eventData);
    // Detection reads the pointer's position, not the icon's, so it works even where MoveToPointer
    // left the icon where it was.
    HandleTargetDetection(eventData);
}

void DragAndDropButton2D::OnEndDrag(Engine::PointerEventData&) {
    if (!CanDrag) {
        return;
    }
    if (isOnValidTarget) {
        HandleSuccessfulDrop();
    } else {
        shouldLerpBack = true;
    }
}

// The icon follows the pointer on its own rectangle's plane; where the pointer does not meet
// that plane the icon stays put.
void DragAndDropButton2D::MoveToPointer(const Engine::PointerEventData& eventData) {
    Engine::RectTransform* rect = rectTransform.Get();
    if (!rect) {
        return;
    }
    Engine::Vector3 world;
    if (Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, eventData.Position,
                                                                         MainCamera(), world)) {
        GetTransform().SetPosition(world);
    }
}

void DragAndDropButton2D::HandleTargetDetection(const Engine::PointerEventData& eventData) {
    Engine::Camera* camera = MainCamera();
    if (!camera) {
        Engine::LogWarning(ToString() + " finds no main camera to look for a slot with");
        isOnValidTarget = false;
        return;
    }
    Engine::Vector3 world =
        camera->ScreenToWorldPoint({eventData.Position.X, eventData.Position.Y, 0});
    // Only X and Y matter to the 2D query; the depth of the converted point is dropped.
    Engine::Collider2D* hit =
        Engine::CurrentRuntime().GetPhysics2D().OverlapPoint({world.X, world.Y});
    if (!hit || !hit->GetGameObject().CompareTag(SlotTag)) {
        // _currentGlimmoDabu keeps the last slot, but OnEndDrag tests this flag first, so a
        // release here sends the icon home.
        isOnValidTarget = false;
        return;
    }
    auto* slot = hit->GetComponent<GlimmoDabu>();
    if (!slot) {
        Engine::LogWarning(hit->GetGameObject().ToString() + " is tagged \"" + SlotTag +
                           "\" but has no GlimmoDabu");
        isOnValidTarget = false;
        return;
    }
    // A costumed slot is never a target; whatever was the target stays so.
    if (slot->isEquipped) {
        return;
    }
    isOnValidTarget = true;
    // This runs on each drag event over a free slot, so the previous slot is often the same one.
    // Clearing before setting leaves it exposed; the other order would hide the preview.
    if (GlimmoDabu* previous = _currentGlimmoDabu.Get()) {
        previous->isExposed = false;
    }
    _currentGlimmoDabu = slot;
    slot->isExposed = true;
    // Without a Glimmo the index is -1, which no character entry has.
    slot->_assignedIndex = currentGlimm ? currentGlimm->index : -1;
}

void DragAndDropButton2D::HandleSuccessfulDrop() {
    GlimmoDabu* slot = _currentGlimmoDabu.Get();
    Glimmo* glimmo = currentGlimm.Get();
    // The target may have gone, or taken another icon's costume (a second finger) since it was
    // previewed: the icon then goes home as from a drop on empty space.
    if (!slot || slot->isEquipped || !glimmo) {
        ReturnHome();
        return;
    }
    slot->isExposed = false;
    slot->assignedGlimm = glimmo;
    // AssignCostume returns nothing: it sets isEquipped on the slot only when the costume went on,
    // and the test below reads that as its result.
    glimmo->AssignCostume(*slot);
    if (!slot->isEquipped) {
        // The equip was refused (and logged); nothing is worn.
        slot->assignedGlimm = nullptr;
        ReturnHome();
        return;
    }
    // A worn icon jumps home without the glide and stays undraggable until Glimmo::UnEquipCostume
    // sets CanDrag again.
    GetTransform().LocalPosition = originalPosition;
    CanDrag = false;
}

void DragAndDropButton2D::ReturnHome() {
    isOnValidTarget = false;
    shouldLerpBack = true;
}

// Each frame covers a share of the distance left, so the glide starts fast and slows down. At 60
// frames a second the share is 10 / 60, about 0.167: from 100 units away the icon is at 83.3 after
// one frame and 69.4 after two.
void DragAndDropButton2D::LerpBackToOriginalPosition() {
    Engine::Transform& transform = GetTransform();
    // From a frame time of 0.1 seconds up the share is held at 1, so a slow frame lands the icon
    // at home and cannot throw it past.
    float t =
        std::clamp(static_cast<float>(Engine::CurrentRuntime().GetTime().DeltaTime()) * ReturnSpeed,
                   0.0f, 1.0f);
    Engine::Vector3 position = transform.LocalPosition;
    position = position + (originalPosition - position) * t;
    transform.LocalPosition = position;
    // A share of the rest never quite reaches home; the snap below 0.01 ends the glide, after
    // about 51 frames in the case of 100 units.
    if (Distance(position, originalPosition) < MinimumSnapDistance) {
        transform.LocalPosition = originalPosition;
        shouldLerpBack = false;
    }
}

Engine::Camera* DragAndDropButton2D::MainCamera() {
    if (!mainCamera) {
        mainCamera = Engine::Camera::Main();
    }
    return mainCamera.Get();
}

}  // namespace GlimmoEncore
