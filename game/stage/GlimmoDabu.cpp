/*
 * Runs one character slot on the stage: its sprite and animation, its sound, its settings panel
 * and its mute buttons. OnEnable finds the visual's parts and stores their resting look, Start
 * wires the panel buttons, and Update refreshes sprite, input and alignment in that order.
 * isEquipped and _assignedIndex decide what is shown and played; the code here only clears them,
 * in ResetCostume, and they are filled from outside. Sounds are started by animation events
 * through PlaySound1 and PlaySound2, so muting has to change the animator's state as well as stop
 * the audio source.
 */
#include "game/stage/GlimmoDabu.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/object/Messages.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/data/GlimmoData.h"
#include "game/hooks/GlimmoAdsCallManager.h"
#include "game/icons/Glimmo.h"
#include "game/stage/GlimmoDabuManager.h"
#include "game/stage/GlimmoLoopClock.h"

namespace GlimmoEncore {

namespace {

// White is the normal look of sprite and icons, red marks the mute button while the slot is muted,
// yellow the mute-others button while it is in force, and grey dims a muted character.
constexpr Engine::Color White = {1, 1, 1, 1};
constexpr Engine::Color Red = {1, 0, 0, 1};
// (255, 235, 4) / 255
constexpr Engine::Color Yellow = {1, 0.92156863f, 0.015686275f, 1};
constexpr Engine::Color Grey = {0.5f, 0.5f, 0.5f, 1};

// Entered on unmuting and on muting; a character's controller needs states with exactly these
// names.
constexpr const char* DabuLoopState = "Loop1";
constexpr const char* IdleState = "Idle";

// A button keeps its action after the slot is gone (another scene's button, a slot destroyed on
// its own), so the action holds the slot by a reference that reads as none then.
std::function<void()> SlotAction(GlimmoDabu& slot, void (*call)(GlimmoDabu&)) {
    // The slot comes in as an argument, so the lambdas passed as the call capture nothing and
    // convert to a plain function pointer.
    return [target = Engine::Ref<GlimmoDabu>(slot), call] {
        if (GlimmoDabu* live = target.Get()) {
            call(*live);
        }
    };
}

void Hide(const Engine::Ref<Engine::GameObject>& object) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(false);
    }
}

}  // namespace

void GlimmoDabu::Reflect(Engine::Reflector& reflector) {
    reflector.Field("isEquipped", isEquipped);
    reflector.Field("isExposed", isExposed);
    reflector.Field("isMuted", isMuted);
    reflector.Field("glimmo", glimmo);
    reflector.Field("_assignedIndex", _assignedIndex);
    reflector.Field("selectedSprite", selectedSprite);
    reflector.Field("assignedGlimm", assignedGlimm);
    reflector.Field("settingsPanel", settingsPanel);
    reflector.Field("cancel_btn", cancel_btn);
    reflector.Field("muteOthers_btn", muteOthers_btn);
    reflector.Field("muteCurrent_btn", muteCurrent_btn);
    reflector.Field("originalSprite", originalSprite);
    reflector.Field("_spriteRenderer", _spriteRenderer);
    reflector.Field("_runtimeAnimator", _runtimeAnimator);
    reflector.Field("_animator", _animator);
    reflector.Field("_audioSource", _audioSource);
    reflector.Field("originalScale", originalScale);
    reflector.Field("_originalPosition", _originalPosition);
}

void GlimmoDabu::DeclareMessages(Engine::MessageTable& table) {
    table.Add("ResetCostume", &GlimmoDabu::ResetCostume);
    table.Add("PlaySound1", &GlimmoDabu::PlaySound1);
    table.Add("PlaySound2", &GlimmoDabu::PlaySound2);
    table.Add("EnableSettingsPanel", &GlimmoDabu::EnableSettingsPanel);
    table.Add("DiscardSettingsPanel", &GlimmoDabu::DiscardSettingsPanel);
    table.Add("MuteCurrentSound", &GlimmoDabu::MuteCurrentSound);
    table.Add("PlayCurrentSound", &GlimmoDabu::PlayCurrentSound);
    table.Add("SetMuteCurrentButton", &GlimmoDabu::SetMuteCurrentButton);
    table.Add("SetUnMuteCurrentButton", &GlimmoDabu::SetUnMuteCurrentButton);
    table.Add("MuteOtherDabus", &GlimmoDabu::MuteOtherDabus);
    table.Add("UnMuteAllSounds", &GlimmoDabu::UnMuteAllSounds);
    table.Add("SetTween", &GlimmoDabu::SetTween);
}

// ---- Lifecycle ------------------------------------------------------------------------------

void GlimmoDabu::OnEnable() {
    // The order matters: StoreOriginalState reads the renderer and animator found here. Whatever
    // the visual holds at that moment becomes the look ResetCostume returns to.
    InitializeComponents();
    StoreOriginalState();
}

void GlimmoDabu::Start() {
    InitializeButtonListeners();
}

// Runs before the animators evaluate, so a sprite the current state sets wins over the one
// written here: that is what makes a costumed slot show its character.
void GlimmoDabu::Update() {
    UpdateSpriteState();
    GetTouchInput();
    // Comes after the input, so a costume taken off by this frame's tap has its resting scale and
    // position back in the same frame.
    HandleCharacterAlignment();
}

// A missing part is logged but does not stop the setup: its reference stays empty, and the methods
// that use it skip that step.
void GlimmoDabu::InitializeComponents() {
    Engine::GameObject* visual = Visual();
    if (!visual) {
        Engine::LogError("GlimmoDabu '" + GetGameObject().Path() +
                         "' has no visual at child index 0; it cannot show a character");
    }
    _spriteRenderer = visual ? visual->GetComponent<Engine::SpriteRenderer>() : nullptr;
    _animator = visual ? visual->GetComponent<Engine::Animator>() : nullptr;
    _audioSource = GetComponent<Engine::AudioSource>();
    // Kept as the slot's own controller, which ResetCostume puts back.
    _runtimeAnimator = _animator ? _animator->Controller() : nullptr;
    // The character's loop keeps time with the stage's clock, so it joins the others in step.
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetClock(GlimmoLoopClock::ClockAbove(*this));
    }
    if (visual && !_spriteRenderer) {
        Engine::LogWarning("GlimmoDabu '" + GetGameObject().Path() +
                           "': its visual has no sprite renderer");
    }
    if (visual && !_animator) {
        Engine::LogWarning("GlimmoDabu '" + GetGameObject().Path() +
                           "': its visual has no animator");
    }
    if (!_audioSource) {
        Engine::LogWarning("GlimmoDabu '" + GetGameObject().Path() +
                           "' has no audio source; its character stays silent");
    }
}

void GlimmoDabu::StoreOriginalState() {
    originalSprite = _spriteRenderer ? _spriteRenderer->GetSprite() : nullptr;
    if (Engine::GameObject* visual = Visual()) {
        originalScale = visual->GetTransform().LocalScale;
    }
    // The animator was looked up on the visual, so this is the position of the same object whose
    // scale is stored above. Without an animator the stored position keeps its earlier value.
    if (Engine::Animator* animator = _animator.Get()) {
        _originalPosition = animator->GetGameObject().GetTransform().LocalPosition;
    }
}

void GlimmoDabu::InitializeButtonListeners() {
    if (!muteOthers_btn || !cancel_btn || !muteCurrent_btn) {
        Engine::LogWarning("GlimmoDabu '" + GetGameObject().Path() +
                           "' lacks one of its panel buttons; that button does nothing");
    }
    // The two mute buttons are toggles that start in their unmuted half: each handler swaps in the
    // opposite action when it runs. The cancel button keeps this one action.
    ResetButtonListener(muteOthers_btn,
                        SlotAction(*this, [](GlimmoDabu& slot) { slot.MuteOtherDabus(); }));
    ResetButtonListener(cancel_btn,
                        SlotAction(*this, [](GlimmoDabu& slot) { slot.DiscardSettingsPanel(); }));
    ResetButtonListener(muteCurrent_btn,
                        SlotAction(*this, [](GlimmoDabu& slot) { slot.MuteCurrentSound(true); }));
}

// ---- Per frame -------------------------------------------------------------------------------

void GlimmoDabu::UpdateSpriteState() {
    Engine::SpriteRenderer* renderer = _spriteRenderer.Get();
    if (!renderer) {
        return;
    }
    // A character's loop shows its own frame over this one later in the frame: setting the
    // slot's sprite in between would only be undone.
    const Engine::Animator* animator = _animator.Get();
    if (animator && &animator->GetGameObject() == &renderer->GetGameObject() &&
        animator->CoversSprite()) {
        return;
    }
    // Most frames it already shows the sprite: no new share of it then.
    const std::shared_ptr<Engine::Sprite>& sprite =
        isExposed && !isEquipped ? selectedSprite : originalSprite;
    if (renderer->GetSprite() != sprite) {
        renderer->SetSprite(sprite);
    }
}

// Each slot tests the tap for itself and reacts only if it was the one hit. On an equipped slot
// the first tap opens the settings panel, and a tap while that panel is open takes the costume
// off.
void GlimmoDabu::GetTouchInput() {
    Engine::Runtime& runtime = Engine::CurrentRuntime();
    const Engine::Input& input = runtime.GetInput();
    if (!input.PrimaryPointerWentDown()) {
        return;
    }
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        return;
    }
    Engine::Vector2 screen = input.PrimaryPointerPosition();
    // Only X and Y of the result are used, so the depth of 0 does not reach the physics test.
    Engine::Vector3 world = camera->ScreenToWorldPoint({screen.X, screen.Y, 0});
    // A ray of no length: the point test at the tap.
    Engine::RaycastHit2D hit =
        runtime.GetPhysics2D().Raycast({world.X, world.Y}, Engine::Vector2::Zero(), 0);
    // The hit must be on the slot's own object; a collider on its visual child would not count. An
    // empty slot ignores taps.
    if (!hit || hit.GetGameObject() != &GetGameObject() || !isEquipped) {
        return;
    }
    // A press on the UI (a panel's tile or button over the stage) is the UI's: the slot under
    // it keeps its costume. Asked only by the slot that was hit, as it walks the whole UI.
    if (runtime.GetEventSystem().IsPointerOverUi(screen)) {
        return;
    }
    if (settingsPanel && settingsPanel->ActiveInHierarchy()) {
        ResetCostume();
    } else {
        EnableSettingsPanel();
    }
}

// Writes the visual's scale and position on every Update, so a value set elsewhere lasts only
// until the next one. A lasting change to the resting look has to go into originalScale or
// _originalPosition.
void GlimmoDabu::HandleCharacterAlignment() {
    Engine::GameObject* visual = Visual();
    if (!visual) {
        return;
    }
    Engine::Transform& transform = visual->GetTransform();
    const GlimmoDataContainer* character = isEquipped ? AssignedCharacter() : nullptr;
    if (!character) {
        transform.LocalScale = originalScale;
        transform.LocalPosition = _originalPosition;
        return;
    }
    // With alignTransform set and an offset of (0, 0.2, 0) the visual sits 0.2 above the slot's
    // origin. Without it the visual sits at the origin itself, not at _originalPosition.
    transform.LocalPosition = character->alignTransform ? character->offset : Engine::Vector3{};
    // One factor serves all three axes: 0.8 gives (0.8, 0.8, 0.8). It replaces the resting scale
    // and is not multiplied with it, so a resting scale of 2 still ends at 0.8.
    float s = character->scaleFactor;
    transform.LocalScale = character->alignScale ? Engine::Vector3{s, s, s} : originalScale;
}

// ---- Take-off and sound ----------------------------------------------------------------------

void GlimmoDabu::ResetCostume() {
    Hide(settingsPanel);
    isEquipped = false;
    if (Engine::SpriteRenderer* renderer = _spriteRenderer.Get()) {
        renderer->SetSprite(originalSprite);
    }
    Engine::Animator* animator = _animator.Get();
    // The slot's own controller goes back before the cross-fade, because the state named by
    // AppearAnimation is looked for in the controller that is current then.
    if (animator && _runtimeAnimator) {
        animator->SetController(_runtimeAnimator);
    }
    if (animator) {
        animator->CrossFade(AppearAnimation(), CrossFadeDuration);
    }
    // Restores the colours and the mute button's action; otherwise the next character would start
    // out grey, with a button that unmutes.
    if (isMuted) {
        SetUnMuteCurrentButton();
    }
    isMuted = false;
    // The icon is told while assignedGlimm and _assignedIndex still name the character; both are
    // cleared only afterwards.
    if (Glimmo* icon = assignedGlimm.Get()) {
        icon->UnEquipCostume(*this);
    }
    assignedGlimm.Reset();
    // Changing the animation does not end a clip that is already playing, so the source is stopped
    // as well.
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Stop();
    }
    // With -1 AssignedCharacter returns null, so a sound event that still arrives from the
    // animator plays nothing and logs no warning.
    _assignedIndex = -1;
}

std::string GlimmoDabu::AppearAnimation() const {
    if (!glimmo) {
        return {};
    }
    // There is no default label, so a compiler that checks enum switches can point out a newly
    // added mode.
    switch (glimmo->mode) {
        case Modes::Mode1:
            return "Appear";
        case Modes::Mode2:
        case Modes::Mode3:
            return "Appear2";
        case Modes::Mode4:
        case Modes::Mode5:
            break;
    }
    // Names no state, so the animator stays where the new controller started it.
    return {};
}

// Called from inside an animation event: the source's start is stamped with the instant the
// animation crossed the event, which keeps every loop on its beat to the sample. So the clip is
// started right here, never deferred.
void GlimmoDabu::PlaySound1() {
    const GlimmoDataContainer* character = AssignedCharacter();
    Engine::AudioSource* source = _audioSource.Get();
    // An event with no character assigned (_assignedIndex is -1) has nothing to play; ignored.
    if (!character && _assignedIndex >= 0) {
        Engine::LogWarning("GlimmoDabu '" + GetGameObject().Path() + "': character " +
                           std::to_string(_assignedIndex) +
                           " is not in its character data; the sound event is ignored");
    }
    if (!character || !source) {
        return;
    }
    // Set on each event, because PlaySound2 may have left the character's other clip on the
    // source.
    source->SetClip(character->sound);
    source->Play();
}

void GlimmoDabu::PlaySound2() {
    const GlimmoDataContainer* character = AssignedCharacter();
    Engine::AudioSource* source = _audioSource.Get();
    // As PlaySound1: ignored while no character is assigned.
    if (!character || !source) {
        return;
    }
    // A character with a single clip repeats it here, so an animation that carries both events
    // sounds on both.
    if (!character->sound2) {
        PlaySound1();
        return;
    }
    source->SetClip(character->sound2);
    source->Play();
}

// ---- Settings panel and muting ---------------------------------------------------------------

void GlimmoDabu::EnableSettingsPanel() {
    Engine::Ref<GlimmoDabuManager> manager = GlimmoDabuManager::Instance();
    // Without the manager the other panels cannot be closed, so this one is not opened either.
    if (!manager) {
        return;
    }
    // Closing comes first: in the other order this slot's own panel would be closed again at once.
    manager->DisableAllSettingsPanels();
    if (Engine::GameObject* panel = settingsPanel.Get()) {
        panel->SetActive(true);
    }
}

// Only closes the panel: the character stays on and the mute state is left as it is.
void GlimmoDabu::DiscardSettingsPanel() {
    Hide(settingsPanel);
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
    }
    LogModeEvent("SettingsDiscarded_");
}

// Stopping the source ends the clip now playing, and leaving the loop state keeps its sound events
// from starting it again. callAd decides only about the advertisement; the event is logged either
// way.
void GlimmoDabu::MuteCurrentSound(bool callAd) {
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Stop();
    }
    if (Engine::Animator* animator = _animator.Get()) {
        animator->CrossFade(IdleState, CrossFadeDuration);
    }
    SetMuteCurrentButton();
    if (callAd) {
        GlimmoAdsCallManager::ShowAd();
    }
    LogModeEvent("CurrentSoundMuted_");
}

void GlimmoDabu::PlayCurrentSound(bool callAd) {
    // "Loop1" restarts from its beginning, so its first sound event restarts the loop in step.
    if (Engine::Animator* animator = _animator.Get()) {
        animator->CrossFade(DabuLoopState, CrossFadeDuration);
    }
    SetUnMuteCurrentButton();
    // No advertisement is shown here: callAd only decides whether the event is logged.
    // MuteOtherDabus passes false, so that press is logged once, as "MutedOthers_".
    if (callAd) {
        LogModeEvent("CurrentSoundUnMuted_");
    }
}

// Changes the look, the flag and what the button does next, but neither sound nor animation;
// MuteCurrentSound handles those before calling it.
void GlimmoDabu::SetMuteCurrentButton() {
    if (Engine::SpriteRenderer* renderer = _spriteRenderer.Get()) {
        renderer->SetColor(Grey);
    }
    UpdateButtonVisual(muteCurrent_btn, Red);
    isMuted = true;
    // The next click runs PlayCurrentSound, which ends in SetUnMuteCurrentButton and so puts the
    // muting action back.
    ResetButtonListener(muteCurrent_btn,
                        SlotAction(*this, [](GlimmoDabu& slot) { slot.PlayCurrentSound(true); }));
}

void GlimmoDabu::SetUnMuteCurrentButton() {
    UpdateButtonVisual(muteCurrent_btn, White);
    if (Engine::SpriteRenderer* renderer = _spriteRenderer.Get()) {
        renderer->SetColor(White);
    }
    isMuted = false;
    ResetButtonListener(muteCurrent_btn,
                        SlotAction(*this, [](GlimmoDabu& slot) { slot.MuteCurrentSound(true); }));
}

void GlimmoDabu::MuteOtherDabus() {
    Engine::Ref<GlimmoDabuManager> manager = GlimmoDabuManager::Instance();
    if (!manager) {
        return;
    }
    manager->MuteAllSounds(true);
    // Comes after the manager's call, so this slot ends up playing even if that call muted it
    // along with the rest.
    PlayCurrentSound(false);
    UpdateButtonVisual(muteOthers_btn, Yellow);
    ResetButtonListener(muteOthers_btn,
                        SlotAction(*this, [](GlimmoDabu& slot) { slot.UnMuteAllSounds(); }));
    LogModeEvent("MutedOthers_");
}

void GlimmoDabu::UnMuteAllSounds() {
    Engine::Ref<GlimmoDabuManager> manager = GlimmoDabuManager::Instance();
    if (!manager) {
        return;
    }
    manager->MuteAllSounds(false);
    // Gives the button back the look and action it had before MuteOtherDabus, which closes the
    // toggle.
    UpdateButtonVisual(muteOthers_btn, White);
    ResetButtonListener(muteOthers_btn,
                        SlotAction(*this, [](GlimmoDabu& slot) { slot.MuteOtherDabus(); }));
    LogModeEvent("UnmutedOthers_");
}

void GlimmoDabu::SetTween() {
    Engine::SpriteRenderer* renderer = _spriteRenderer.Get();
    if (!renderer) {
        return;
    }
    Engine::GameObject& visual = renderer->GetGameObject();
    visual.GetTransform().LocalScale = Engine::Vector3::Zero();
    // The tween outlives this call, so its callback holds the visual by a reference that reads as
    // none once the object is gone.
    Engine::Tweens::ScaleTo(visual, Engine::Vector3::One(), TweenDuration)
        .SetEase(Engine::Ease::OutQuint)
        .OnComplete([target = Engine::Ref<Engine::GameObject>(visual)] {
            if (Engine::GameObject* live = target.Get()) {
                live->GetTransform().LocalScale = Engine::Vector3::Zero();
            }
        });
}

void GlimmoDabu::UpdateButtonVisual(const Engine::Ref<Engine::Button>& button,
                                    Engine::Color color) {
    Engine::Button* live = button.Get();
    if (!live) {
        return;
    }
    // The colour goes to the image on the button's first child, not to the button's own
    // background, so the order of its children in the scene matters.
    Engine::GameObject* icon =
        live->GetGameObject().ChildCount() > 0 ? live->GetGameObject().GetChild(0) : nullptr;
    Engine::Image* image = icon ? icon->GetComponent<Engine::Image>() : nullptr;
    if (!image) {
        Engine::LogWarning("Button '" + live->GetGameObject().Path() +
                           "' has no icon image on its first child to recolour");
        return;
    }
    image->SetColor(color);
}

void GlimmoDabu::ResetButtonListener(const Engine::Ref<Engine::Button>& button,
                                     std::function<void()> action) {
    Engine::Button* live = button.Get();
    if (!live) {
        return;
    }
    // The toggles depend on the old action being gone: if it stayed, one click would run both the
    // muting and the unmuting handler.
    live->OnClick().RemoveAllListeners();
    live->OnClick().AddListener(std::move(action));
}

// ---- Helpers ---------------------------------------------------------------------------------

const GlimmoDataContainer* GlimmoDabu::AssignedCharacter() const {
    // Valid indices run from 0 to one below the size: with 20 characters 19 gives the last, while
    // 20 and -1 give null. The sign is tested before the cast, since -1 as size_t is a huge
    // number. The same list is read whatever the mode.
    if (!glimmo || _assignedIndex < 0 ||
        static_cast<size_t>(_assignedIndex) >= glimmo->_charactersDataMode1.size()) {
        return nullptr;
    }
    // Points into the list itself, so callers fetch it afresh for each use and do not store it.
    return &glimmo->_charactersDataMode1[static_cast<size_t>(_assignedIndex)];
}

Engine::GameObject* GlimmoDabu::Visual() const {
    // The visual is known only by its place among the children, so inserting another child before
    // it would make the slot drive the wrong object.
    Engine::GameObject& self = GetGameObject();
    return self.ChildCount() > static_cast<size_t>(ChildIndex) ? self.GetChild(ChildIndex)
                                                               : nullptr;
}

void GlimmoDabu::LogModeEvent(const std::string& prefix) const {
    if (!glimmo) {
        Engine::LogWarning("GlimmoDabu '" + GetGameObject().Path() +
                           "' has no character data; event '" + prefix +
                           "' goes out without a mode");
    }
    // The mode's name is the suffix: where ModeName gives "Mode1", the prefix "MutedOthers_"
    // becomes "MutedOthers_Mode1". Without character data the prefix goes out alone.
    GlimmoAdsCallManager::LogAnalyticsEvent(prefix + (glimmo ? ModeName(glimmo->mode) : ""));
}

}  // namespace GlimmoEncore
