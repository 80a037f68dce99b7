#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game/appearance/AccentSettings.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Button;
class Image;
}  // namespace Engine

namespace GlimmJam {

// The settings panel of a gameplay scene: the colour accent of the backgrounds (remembered
// under "Accent"), dark mode, and the buttons that leave or reset the stage.
class Settings final : public Engine::Component {
    ENGINE_TYPE("GlimmJam.Settings")
public:
    static constexpr const char* AccentKey = "Accent";
    static constexpr const char* ChapterSelectionScene = "ChapterSelection";
    static constexpr float ModeSelectionLoadDelay = 5;

    std::shared_ptr<Engine::AudioClip> clickSound;
    Engine::Ref<Engine::GameObject> settingsPanel;
    std::vector<Engine::Ref<Engine::Image>> backgrounds;
    Engine::Ref<Engine::Button> darkModeOnButton;
    Engine::Ref<Engine::Button> darkModeOffButton;
    // In cycling order; entry 0 is the dark-mode accent.
    std::vector<AccentSettings> accents;
    // Shown exactly while dark mode is off, like the toggle's light face: what lightens the
    // stage behind the characters (the backdrop's light wash). May be empty.
    std::vector<Engine::Ref<Engine::GameObject>> lightModeObjects;

    void Reflect(Engine::Reflector& reflector) override;
    void DeclareMessages(Engine::MessageTable& table) override;

    void OpenSettings();
    void CloseSettings();
    void GoHome();
    void ResetAll();
    void ModeSelection();
    void ToggleDarkMode();
    // The next accent.
    void SetAccent();
    void SetAccent(int32_t index, bool dark);
    void DarkModeButtonSet();

    int32_t CurrentAccent() const { return _currentAccent; }
    bool DarkMode() const { return _darkMode; }

protected:
    void Start() override;

private:
    // The stored accent, or 0 (with a warning) when it names no accent of this panel.
    int32_t StoredAccent() const;
    void PaintSwatches();
    void ShowOnlyCurrentSwatch();
    void PaintBackgrounds();
    void TurnDarkModeOff();
    void PlayClick();

    int32_t _currentAccent = 0;
    bool _darkMode = true;
    Engine::Ref<Engine::AudioSource> _audioSource;
};

}  // namespace GlimmJam
