#pragma once

// The settings panel of a gameplay scene, built in code the way the scene content holds it:
// every button reaches the panel's operations through a content binding by name, as the
// editor wires them, so a press runs what a tap in the game would.
//
//   Canvas/Background           a strip along the top (image, catches no taps): background 0
//   Canvas/Settings             Settings, with clickSound and every field below
//     SettingsButton            "OpenSettings"
//     SettingsPanel             hidden, as the scene starts; its own image is background 1
//       Close                   "CloseSettings"
//       Home                    "GoHome"
//       ModeSelection           "ModeSelection"
//       Reset                   "ResetAll"
//       DarkModeOn, DarkModeOff "ToggleDarkMode" (the two faces, in one place)
//       Accent0 ...             "SetAccent" (one swatch per accent, in one place)
//
// Accent 0 is a dark colour, the others light ones, all different. Nothing has started: the
// next frame runs the panel's start hook.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/appearance/Settings.h"

namespace GameTests {

struct SettingsPanelParts {
    Engine::Ref<GlimmJam::Settings> Settings;
    Engine::Ref<Engine::GameObject> Object;
    Engine::Ref<Engine::GameObject> Panel;
    Engine::Ref<Engine::Button> Open;
    Engine::Ref<Engine::Button> Close;
    Engine::Ref<Engine::Button> Home;
    Engine::Ref<Engine::Button> ModeSelection;
    Engine::Ref<Engine::Button> Reset;
    Engine::Ref<Engine::Button> DarkOn;
    Engine::Ref<Engine::Button> DarkOff;
    // One per accent, in the accents' order.
    std::vector<Engine::Ref<Engine::Button>> Swatches;
    std::vector<Engine::Ref<Engine::Image>> Backgrounds;
};

// Builds the panel under `canvas` (a UI root the size of the screen) with `accents` accents
// (at least one) and `click` as its click sound (may be none).
SettingsPanelParts BuildSettingsPanel(Engine::GameObject& canvas, int accents,
                                      std::shared_ptr<Engine::AudioClip> click);

}  // namespace GameTests
