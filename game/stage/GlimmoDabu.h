#pragma once

#include <cstdint>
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
};

}  // namespace GlimmoEncore
