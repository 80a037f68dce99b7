/*
 * Wires a settings panel together so that a press on one of its buttons travels through a named
 * binding to the Settings component. The component's object is made first, because the buttons aim
 * their bindings at it; the closed panel and its buttons follow beneath it. The same refs go both
 * into the component's own fields and into the returned parts, so a test and the component look at
 * the same objects.
 */
#include "tests/game/support/SettingsPanel.h"

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/ui/ButtonClickedEvent.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/support/UiObjects.h"

namespace GameTests {

namespace {

// The row of buttons has centres 175 apart (150, 325, 500, 675, 850), so a width of 120 leaves
// gaps of 55.
constexpr Engine::Vector2 ButtonSize{120, 120};

// A button whose click calls `method` on the settings object, as a content binding does.
Engine::Button& BoundButton(Engine::GameObject& parent, const std::string& name,
                            Engine::Vector2 centre, Engine::GameObject& settings,
                            const std::string& method) {
    Engine::GameObject& object = UiObject(parent, name, centre, ButtonSize);
    auto& image = object.AddComponent<Engine::Image>();
    auto& button = object.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    Engine::ButtonBinding binding;
    // The target is the object that holds Settings, not the button. The method is found by its
    // text, so a rename in Settings still compiles here and has to be repeated in these strings.
    binding.Target = Engine::Ref<Engine::GameObject>(&settings);
    binding.Method = method;
    button.OnClick().Bindings().push_back(std::move(binding));
    return button;
}

// Accent 0 is dark; the light ones step round the hue circle so that no two are equal.
Engine::Color AccentColor(int index) {
    if (index == 0) {
        return {0.08f, 0.08f, 0.12f, 1};
    }
    // Index 3 gives step 0.25 and the colour (0.7, 0.875, 0.7). Index 15 has the same step, and
    // the blue part, 0.72, tells it from index 3. Blue passes 1 from index 192.
    const float step = static_cast<float>(index % 12) / 12.0f;
    return {0.6f + 0.4f * step, 0.95f - 0.3f * step, 0.7f + 0.02f * static_cast<float>(index / 12),
            1};
}

}  // namespace

SettingsPanelParts BuildSettingsPanel(Engine::GameObject& canvas, int accents,
                                      std::shared_ptr<Engine::AudioClip> click) {
    SettingsPanelParts parts;

    Engine::GameObject& strip = UiObject(canvas, "Background", {960, 1050}, {1920, 60});
    auto& stripImage = strip.AddComponent<Engine::Image>();
    // The strip covers y 1020 to 1080 and the settings button reaches up to 1040, so the strip
    // must not take presses where they overlap.
    stripImage.SetRaycastTarget(false);

    Engine::GameObject& object = UiObject(canvas, "Settings", {960, 540}, {1920, 1080});
    auto& settings = object.AddComponent<GlimmJam::Settings>();
    settings.clickSound = std::move(click);
    parts.Settings = settings;
    parts.Object = object;

    // Top right, clear of the slots' panels and the tray.
    parts.Open = BoundButton(object, "SettingsButton", {1840, 980}, object, "OpenSettings");

    // The panel is a sibling of the open button, so closing it leaves that button and the Settings
    // component active.
    Engine::GameObject& panel = UiObject(object, "SettingsPanel", {960, 540}, {1000, 500});
    auto& panelImage = panel.AddComponent<Engine::Image>();
    // The game's scenes open with the panel closed.
    panel.SetActive(false);
    settings.settingsPanel = panel;
    parts.Panel = panel;

    parts.Close = BoundButton(panel, "Close", {930, 430}, object, "CloseSettings");
    parts.Home = BoundButton(panel, "Home", {150, 250}, object, "GoHome");
    parts.ModeSelection = BoundButton(panel, "ModeSelection", {325, 250}, object, "ModeSelection");
    parts.Reset = BoundButton(panel, "Reset", {500, 250}, object, "ResetAll");
    parts.DarkOn = BoundButton(panel, "DarkModeOn", {675, 250}, object, "ToggleDarkMode");
    parts.DarkOff = BoundButton(panel, "DarkModeOff", {675, 250}, object, "ToggleDarkMode");
    settings.darkModeOnButton = parts.DarkOn;
    settings.darkModeOffButton = parts.DarkOff;

    // Accents and swatches grow in the same step, which keeps swatch i the button of accent i.
    for (int i = 0; i < accents; ++i) {
        Engine::Button& swatch =
            BoundButton(panel, "Accent" + std::to_string(i), {850, 250}, object, "SetAccent");
        GlimmJam::AccentSettings accent;
        accent.color = AccentColor(i);
        accent.button = swatch;
        settings.accents.push_back(std::move(accent));
        parts.Swatches.push_back(swatch);
    }

    parts.Backgrounds = {stripImage, panelImage};
    settings.backgrounds = parts.Backgrounds;
    return parts;
}

}  // namespace GameTests
