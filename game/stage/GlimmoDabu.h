#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Engine {
class Animator;
class AnimatorController;
class AudioSource;
class Button;
class Sprite;
class SpriteRenderer;
}  // namespace Engine

namespace GlimmoEncore {

class Glimmo;
class GlimmoData;
struct GlimmoDataContainer;

// One character position on the stage. Empty it shows its silhouette; with a costume on it
// plays the character's loop, and a tap opens its settings panel (mute, solo, close).
class GlimmoDabu final : public Engine::Component {
    ENGINE_TYPE("GlimmoEncore.GlimmoDabu")
public:
    static constexpr int32_t ChildIndex = 0;
    static constexpr float TweenDuration = 1.0f;
    static constexpr float CrossFadeDuration = 0.1f;

    bool isEquipped = false;
    bool isExposed = false;
    bool isMuted = false;
    std::shared_ptr<GlimmoData> glimmo;
    int32_t _assignedIndex = -1;
    std::shared_ptr<Engine::Sprite> selectedSprite;
    Engine::Ref<Glimmo> assignedGlimm;
    Engine::Ref<Engine::GameObject> settingsPanel;
    Engine::Ref<Engine::Button> cancel_btn;
    Engine::Ref<Engine::Button> muteOthers_btn;
    Engine::Ref<Engine::Button> muteCurrent_btn;
    std::shared_ptr<Engine::Sprite> originalSprite;
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    std::shared_ptr<Engine::AnimatorController> _runtimeAnimator;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::AudioSource> _audioSource;
    Engine::Vector3 originalScale;
    Engine::Vector3 _originalPosition;

    void Reflect(Engine::Reflector& reflector) override;
    // The operations that panel buttons and animation events call by name.
    void DeclareMessages(Engine::MessageTable& table) override;

    // Takes the costume off.
    void ResetCostume();
    // The state an emptied slot cross-fades to, by the mode.
    std::string AppearAnimation() const;
    // From the character's animation events.
    void PlaySound1();
    void PlaySound2();

    // The settings panel and muting.
    void EnableSettingsPanel();
    void DiscardSettingsPanel();
    void MuteCurrentSound(bool callAd);
    void PlayCurrentSound(bool callAd);
    void SetMuteCurrentButton();
    void SetUnMuteCurrentButton();
    void MuteOtherDabus();
    void UnMuteAllSounds();
    void SetTween();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void InitializeComponents();
    void StoreOriginalState();
    void InitializeButtonListeners();
    void UpdateSpriteState();
    void GetTouchInput();
    void HandleCharacterAlignment();

    void UpdateButtonVisual(const Engine::Ref<Engine::Button>& button, Engine::Color color);
    void ResetButtonListener(const Engine::Ref<Engine::Button>& button,
                             std::function<void()> action);
    // The worn (or previewed) character; none while _assignedIndex names no entry.
    const GlimmoDataContainer* AssignedCharacter() const;
    Engine::GameObject* Visual() const;
    void LogModeEvent(const std::string& prefix) const;
};

}  // namespace GlimmoEncore
