#pragma once

#include <functional>
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Button;
}  // namespace Engine

namespace GlimmoEncore {

// The start screen: play (into chapter selection), rate us and the privacy policy.
class MainStartScreen final : public Engine::Component {
    ENGINE_TYPE("GlimmoEncore.MainStartScreen")
public:
    static constexpr const char* ChapterSelectionScene = "ChapterSelection";
    static constexpr float ChapterSelectionLoadDelay = 5;

    std::shared_ptr<Engine::AudioClip> clickSound;
    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::Button> rateUsButton;
    Engine::Ref<Engine::Button> privacyButton;

    void Reflect(Engine::Reflector& reflector) override;
    void DeclareMessages(Engine::MessageTable& table) override;

    void InitializeMainMenu();
    void SetupMenuButtons();
    // Replaces the click actions code gave the button with `action`; a missing button is
    // skipped.
    static void SetupButton(const Engine::Ref<Engine::Button>& button,
                            std::function<void()> action);

    void ChapterSelection();
    void RateUs();
    void OpenPrivacy();

protected:
    void Start() override;

private:
    Engine::Ref<Engine::AudioSource> _audioSource;
};

}  // namespace GlimmoEncore
