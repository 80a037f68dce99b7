/*
 * Runs one costume icon of the tray: its lock, its unlocking and the dressing of a stage slot.
 * Start finds the icon's components and covers the icons after the first three with an invisible
 * button, whose tap requests a rewarded advertisement and frees the icon. DragAndDropButton2D then
 * calls PrepareCostume as a drag begins and AssignCostume on the drop; CanDrag on that component
 * holds whether the icon may move. The costume is the glimmoData entry at `index`, and
 * MissingCharacter is the check made before it is read.
 */
#include "game/icons/Glimmo.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Messages.h"
#include "engine/object/Scene.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GlimmoData.h"
#include "game/hooks/GlimmoAdsCallManager.h"
#include "game/icons/DragAndDropButton2D.h"
#include "game/stage/GlimmoDabu.h"

namespace GlimmoEncore {

namespace {

constexpr const char* EquipCountKey = "EquipCount";
// The first icons of the tray are free; every later one starts locked.
constexpr size_t FreeIconCount = 3;
constexpr const char* LockButtonName = "RuntimeButton";
constexpr float LockButtonSize = 140;
// Grey and fully transparent: the overlay is invisible but still catches taps.
constexpr Engine::Color LockButtonColor = {0.5f, 0.5f, 0.5f, 0};
constexpr const char* VideoIconName = "VideoIcon";
constexpr const char* VideoIconSprite = "video-icon";
constexpr float VideoIconSize = 70;
// The badge's corner: bottom-right of the overlay.
constexpr Engine::Vector2 VideoIconCorner = {1, 0};
constexpr const char* LoopState = "Loop1";

// Finds the object by address among its parent's children, or among the scene's roots when it has
// no parent. An object with neither counts as 0, which RewardedAdsButtonSet treats as a free icon.
size_t SiblingIndex(const Engine::GameObject& object) {
    if (const Engine::GameObject* parent = object.Parent()) {
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            if (parent->GetChild(i) == &object) {
                return i;
            }
        }
    } else if (const Engine::Scene* scene = object.GetScene()) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            if (&scene->GetRoot(i) == &object) {
                return i;
            }
        }
    }
    return 0;
}

// The references are optional: an unset or destroyed object is skipped.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* target = object.Get()) {
        target->SetActive(active);
    }
}

}  // namespace

int32_t Glimmo::EquipCount() {
    return Engine::CurrentRuntime().GetPrefs().GetInt(EquipCountKey, 0);
}

void Glimmo::SetEquipCount(int32_t value) {
    Engine::CurrentRuntime().GetPrefs().SetInt(EquipCountKey, value);
}

void Glimmo::Reflect(Engine::Reflector& reflector) {
    reflector.Field("index", index);
    reflector.Field("equippedButton", equippedButton);
    reflector.Field("activedButton", activedButton);
    reflector.Field("glimmoData", glimmoData);
    reflector.Field("_dragAndDropButton2D", _dragAndDropButton2D);
    reflector.Field("_canvasGroup", _canvasGroup);
    reflector.Field("button", button);
}

void Glimmo::DeclareMessages(Engine::MessageTable& table) {
    table.Add("RewardedAdUnlockGlimmo", &Glimmo::RewardedAdUnlockGlimmo);
}

void Glimmo::Start() {
    _dragAndDropButton2D = GetComponent<DragAndDropButton2D>();
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!_dragAndDropButton2D) {
        Engine::LogError(ToString() +
                         " has no DragAndDropButton2D on its object: it cannot be "
                         "dragged");
    }
    if (!_canvasGroup) {
        Engine::LogWarning(ToString() + " has no CanvasGroup on its object");
    }
    // Comes last because it sets CanDrag through the reference found above.
    RewardedAdsButtonSet();
}

void Glimmo::RewardedAdsButtonSet() {
    if (_dragAndDropButton2D) {
        _dragAndDropButton2D->CanDrag = true;
    }
    // The place in the tray decides, not `index`: siblings 0, 1 and 2 stay free and sibling 3 is
    // the first one locked. Reordering the icons therefore changes which are locked.
    if (SiblingIndex(GetGameObject()) < FreeIconCount) {
        return;
    }
    // Adds a new overlay on each call, so a locked icon should pass here once, as it does from
    // Start.
    CreateLockButton();
    if (_dragAndDropButton2D) {
        _dragAndDropButton2D->CanDrag = false;
    }
}

void Glimmo::CreateLockButton() {
    Engine::GameObject& object = Engine::CreateGameObject(LockButtonName, &GetGameObject());
    SetupRectTransform(object, LockButtonSize, LockButtonSize);
    auto& lock = object.AddComponent<Engine::Button>();
    auto& image = object.AddComponent<Engine::Image>();
    image.SetColor(LockButtonColor);
    lock.SetTargetGraphic(&image);
    // The listener holds a Ref rather than a bare pointer, so a tap that arrives after the icon is
    // destroyed does nothing.
    lock.OnClick().AddListener([self = Engine::Ref<Glimmo>(this)] {
        if (Glimmo* glimmo = self.Get()) {
            glimmo->RewardedAdUnlockGlimmo();
        }
    });
    button = &lock;
    CreateVideoIcon(object);
}

void Glimmo::CreateVideoIcon(Engine::GameObject& lockButton) {
    Engine::GameObject& object = Engine::CreateGameObject(VideoIconName, &lockButton);
    Engine::RectTransform& rect =
        SetupRectTransform(object, VideoIconSize, VideoIconSize, VideoIconCorner, VideoIconCorner);
    // Anchors and pivot share the corner (1, 0), so the badge grows up and to the left from it: on
    // the 140 wide overlay it covers 70 to 140 across and 0 to 70 up.
    rect.SetAnchorMin(VideoIconCorner);
    rect.SetAnchorMax(VideoIconCorner);
    rect.SetPivot(VideoIconCorner);
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    // With both anchors on one point, zero offsets leave the rectangle without extent, so the size
    // has to be set after them.
    rect.SetSize({VideoIconSize, VideoIconSize});
    auto& image = object.AddComponent<Engine::Image>();
    auto sprite = Engine::CurrentRuntime().GetResources().Load<Engine::Sprite>(VideoIconSprite);
    if (!sprite) {
        Engine::LogWarning(std::string("The lock badge's sprite \"") + VideoIconSprite +
                           "\" is missing; the badge shows blank");
    }
    image.SetSprite(std::move(sprite));
    // The badge takes no taps itself and leaves them to the lock button beneath it.
    image.SetRaycastTarget(false);
}

Engine::RectTransform& Glimmo::SetupRectTransform(Engine::GameObject& obj, float width,
                                                  float height,
                                                  std::optional<Engine::Vector2> anchorMin,
                                                  std::optional<Engine::Vector2> anchorMax) {
    auto& rect = obj.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({0, 0});
    rect.SetAnchoredPosition3D({0, 0, 0});
    rect.SetLocalScale({1, 1, 1});
    // Without anchors given, both go to the parent's centre. Equal anchors make the size delta the
    // actual size, whatever the parent measures.
    rect.SetAnchorMin(anchorMin.value_or(Engine::Vector2{0.5f, 0.5f}));
    rect.SetAnchorMax(anchorMax.value_or(Engine::Vector2{0.5f, 0.5f}));
    return rect;
}

// Unlocked at once, whatever the advertisement does; the next load of the scene locks it again.
void Glimmo::RewardedAdUnlockGlimmo() {
    // Failures inside the request are dropped there, so the unlocking below runs in either case.
    GlimmoAdsCallManager::ShowRewardedAd();
    if (Engine::Button* lock = button.Get()) {
        lock->GetGameObject().SetActive(false);
    }
    if (_dragAndDropButton2D) {
        _dragAndDropButton2D->CanDrag = true;
    }
}

void Glimmo::PrepareCostume() const {
    // The order matters: CurrentCharacter throws when the entry is missing, so MissingCharacter
    // has to be asked first.
    if (!MissingCharacter().empty() || !CurrentCharacter().character_Sprite) {
        return;  // the drop says what is missing
    }
    Engine::CurrentRuntime().Scenes().PrefetchPictures({CurrentCharacter().character_Sprite});
}

void Glimmo::AssignCostume(GlimmoDabu& glimmoDabu) {
    // Everything is checked before the slot is touched, so a refused costume leaves it unchanged
    // and isEquipped false, which is how the drop learns of the refusal.
    if (!CanDress(glimmoDabu)) {
        return;
    }
    const GlimmoDataContainer& character = CurrentCharacter();
    glimmoDabu._animator->SetController(character._runtTimeAnimator);
    glimmoDabu._spriteRenderer->SetSprite(character.character_Sprite);
    // Not started here: the loop animation's sound events start it.
    glimmoDabu._audioSource->SetClip(character.sound);
    // Needs the new controller set above, since the state is looked up by name in the controller
    // the animator has.
    glimmoDabu._animator->CrossFade(LoopState, GlimmoDabu::CrossFadeDuration);
    glimmoDabu.isEquipped = true;
    if (_dragAndDropButton2D) {
        _dragAndDropButton2D->CanDrag = false;
    }
    SetActive(equippedButton, true);
    SetActive(activedButton, false);
    // Reached only by a costume that went on; UnEquipCostume does not lower the count, so it is a
    // running total and not the number worn now.
    Engine::CurrentRuntime().GetPrefs().Increment(EquipCountKey);
}

bool Glimmo::CanDress(const GlimmoDabu& glimmoDabu) const {
    std::string missing = MissingCharacter();
    // A missing character is reported ahead of a missing slot component, so one refusal logs one
    // reason.
    if (missing.empty() &&
        (!glimmoDabu._animator || !glimmoDabu._spriteRenderer || !glimmoDabu._audioSource)) {
        missing = glimmoDabu.ToString() + " lacks its animator, sprite renderer or audio source";
    }
    if (missing.empty()) {
        return true;
    }
    Engine::LogError(ToString() + " cannot put its costume on: " + missing);
    return false;
}

// Returns the reason as the end of a sentence for the caller's message, or an empty string when
// the entry exists.
std::string Glimmo::MissingCharacter() const {
    if (!glimmoData) {
        return "it has no character data";
    }
    size_t count = glimmoData->_charactersDataMode1.size();
    // With 5 entries, 0 to 4 pass; index 5 gives "its character data has no entry 5 (it has 5)".
    if (index < 0 || static_cast<size_t>(index) >= count) {
        return "its character data has no entry " + std::to_string(index) + " (it has " +
               std::to_string(count) + ")";
    }
    return {};
}

// Restores the icon only; the slot passed in is not touched, so its costume and isEquipped are the
// caller's to clear.
void Glimmo::UnEquipCostume(GlimmoDabu&) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(1);
    }
    SetActive(equippedButton, false);
    SetActive(activedButton, true);
    if (_dragAndDropButton2D) {
        _dragAndDropButton2D->CanDrag = true;
    }
}

// The reference points into the shared asset's list, so it must not be kept past a change to that
// list. Callers check first; the throw guards against one that does not, instead of reading
// outside the list.
const GlimmoDataContainer& Glimmo::CurrentCharacter() const {
    if (std::string missing = MissingCharacter(); !missing.empty()) {
        throw std::out_of_range(ToString() + ": " + missing);
    }
    return glimmoData->_charactersDataMode1[static_cast<size_t>(index)];
}

}  // namespace GlimmoEncore
