#include "game/appearance/Settings.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// Placeholder until the settings panel is written.
namespace GlimmJam {

void AccentSettings::Reflect(Engine::Reflector&) {}
void Settings::Reflect(Engine::Reflector&) {}
void Settings::DeclareMessages(Engine::MessageTable&) {}
void Settings::Start() {}
void Settings::OpenSettings() {}
void Settings::CloseSettings() {}
void Settings::GoHome() {}
void Settings::ResetAll() {}
void Settings::ModeSelection() {}
void Settings::ToggleDarkMode() {}
void Settings::SetAccent() {}
void Settings::SetAccent(int32_t, bool) {}
void Settings::DarkModeButtonSet() {}

}  // namespace GlimmJam
