/*
 * Runs a settings panel: it restores the remembered accent, paints swatches and backgrounds,
 * switches dark mode, and passes the leave and reset buttons on to the stage manager or scene
 * loader. An accent change goes through SetAccent(index, dark), which updates _currentAccent,
 * repaints, writes the preference and ends in DarkModeButtonSet. Accent and dark mode are tied,
 * since accent 0 is the dark one, so cycling swatches can switch dark mode too. DeclareMessages
 * binds the button actions by name.
 */
#include "game/appearance/Settings.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Messages.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/SceneLoadingManager.h"
#include "game/hooks/GlimmoAdsCallManager.h"
#include "game/screens/ScreenAudio.h"
#include "game/stage/GlimmoDabuManager.h"

namespace GlimmJam {

namespace {

Engine::Prefs& Prefs() {
    return Engine::CurrentRuntime().GetPrefs();
}

// An unset or dead reference is skipped, so content may leave these fields empty.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

void SetShown(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (Engine::Button* target = button.Get()) {
        target->GetGameObject().SetActive(shown);
    }
}

}  // namespace

void Settings::Reflect(Engine::Reflector& reflector) {
    reflector.Field("clickSound", clickSound);
    reflector.Field("settingsPanel", settingsPanel);
    reflector.Field("backgrounds", backgrounds);
    reflector.Field("darkModeOnButton", darkModeOnButton);
    reflector.Field("darkModeOffButton", darkModeOffButton);
    reflector.Field("accents", accents);
    reflector.Field("lightModeObjects", lightModeObjects);
}

void Settings::DeclareMessages(Engine::MessageTable& table) {
    table.Add("OpenSettings", &Settings::OpenSettings);
    table.Add("CloseSettings", &Settings::CloseSettings);
    table.Add("GoHome", &Settings::GoHome);
    table.Add("ResetAll", &Settings::ResetAll);
    table.Add("ModeSelection", &Settings::ModeSelection);
    table.Add("ToggleDarkMode", &Settings::ToggleDarkMode);
    // The swatch's binding: the next accent.
    table.Add("SetAccent", static_cast<void (Settings::*)()>(&Settings::SetAccent));
    table.Add("DarkModeButtonSet", &Settings::DarkModeButtonSet);
}

void Settings::Start() {
    _currentAccent = StoredAccent();
    // Uses the raw preference, which SetAccent below normally replaces. Stored 7 with three
    // accents gives false here, then SetAccent(0, false) stores 0 and turns dark mode on. With no
    // accents SetAccent refuses, and this value stands.
    _darkMode = Prefs().GetInt(AccentKey) == 0;
    PaintSwatches();
    SetAccent(_currentAccent, false);
    _audioSource = GlimmoEncore::BindScreenAudio(*this);
}

int32_t Settings::StoredAccent() const {
    const int32_t stored = Prefs().GetInt(AccentKey);
    // The accent list comes from content, so a stored index may not fit this panel. The result is
    // 0 even when the list is empty, so callers still need the range check in SetAccent.
    if (stored < 0 || stored >= static_cast<int32_t>(accents.size())) {
        Engine::LogWarning("Settings '" + GetGameObject().Path() + "': the stored accent " +
                           std::to_string(stored) + " is not one of its " +
                           std::to_string(accents.size()) + " accents; accent 0 is used");
        return 0;
    }
    return stored;
}

void Settings::PaintSwatches() {
    for (const AccentSettings& accent : accents) {
        Engine::Button* button = accent.button.Get();
        if (!button) {
            continue;
        }
        if (auto* image = button->GetGameObject().GetComponent<Engine::Image>()) {
            image->SetColor(accent.color);
        }
    }
}

void Settings::OpenSettings() {
    SetShown(settingsPanel, true);
    PlayClick();
}

void Settings::CloseSettings() {
    SetShown(settingsPanel, false);
    PlayClick();
    GlimmoEncore::GlimmoAdsCallManager::ShowAd();
}

void Settings::GoHome() {
    // Without a stage manager the lookup logs its error and nothing else happens.
    Engine::Ref<GlimmoEncore::GlimmoDabuManager> manager =
        GlimmoEncore::GlimmoDabuManager::Instance();
    if (!manager) {
        return;
    }
    manager->GotoHome();
    PlayClick();
}

void Settings::ResetAll() {
    Engine::Ref<GlimmoEncore::GlimmoDabuManager> manager =
        GlimmoEncore::GlimmoDabuManager::Instance();
    if (!manager) {
        return;
    }
    manager->ResetAll();
    // Closing this way also brings CloseSettings' ad call, so a reset shows an ad as well.
    CloseSettings();
    PlayClick();
}

void Settings::ModeSelection() {
    // Without a loader the lookup logs its error; the ad, the event and the click still follow.
    if (Engine::Ref<GlimmoEncore::SceneLoadingManager> loader =
            GlimmoEncore::SceneLoadingManager::Instance()) {
        loader->LoadScene(ChapterSelectionScene, ModeSelectionLoadDelay);
    }
    GlimmoEncore::GlimmoAdsCallManager::ShowAd();
    GlimmoEncore::GlimmoAdsCallManager::LogAnalyticsEvent("ChapterSelection");
    PlayClick();
}

void Settings::ToggleDarkMode() {
    _darkMode = !_darkMode;
    if (_darkMode) {
        // Passing true keeps the flag just toggled instead of deriving it again from the stored
        // accent.
        SetAccent(0, true);
    } else {
        TurnDarkModeOff();
    }
    PlayClick();
}

void Settings::TurnDarkModeOff() {
    // Dark mode is accent 0, so leaving it means choosing a light accent: the first one.
    if (accents.size() > 1) {
        SetAccent(1, false);
        return;
    }
    // Undoes the flip made by ToggleDarkMode, then refreshes the buttons, as SetAccent is not
    // called on this path.
    _darkMode = true;
    DarkModeButtonSet();
    Engine::LogInfo("Settings '" + GetGameObject().Path() +
                    "' has no light accent; dark mode stays on");
}

void Settings::SetAccent() {
    if (accents.empty()) {
        Engine::LogWarning("Settings '" + GetGameObject().Path() + "' has no accents to cycle");
    } else {
        // Wraps at the end: with three accents, 2 is followed by 0. Since false is passed next,
        // landing on 0 turns dark mode on and leaving it turns dark mode off.
        _currentAccent = (_currentAccent + 1) % static_cast<int32_t>(accents.size());
        SetAccent(_currentAccent, false);
    }
    PlayClick();
}

void Settings::SetAccent(int32_t index, bool dark) {
    if (index < 0 || index >= static_cast<int32_t>(accents.size())) {
        Engine::LogWarning("Settings '" + GetGameObject().Path() + "': accent " +
                           std::to_string(index) + " is not one of its " +
                           std::to_string(accents.size()) + " accents; the accent stays");
        // Even a refused index refreshes the buttons, because ToggleDarkMode may already have
        // changed _darkMode.
        DarkModeButtonSet();
        return;
    }
    // Set only after the range check and before the two painting calls, which index accents with
    // it unchecked.
    _currentAccent = index;
    ShowOnlyCurrentSwatch();
    PaintBackgrounds();
    Prefs().SetInt(AccentKey, _currentAccent);
    if (!dark) {
        // Reads back the value written just above, so the preference must be set first.
        _darkMode = Prefs().GetInt(AccentKey) == 0;
    }
    DarkModeButtonSet();
    Engine::LogInfo("Accent changed to " + std::to_string(_currentAccent));
}

void Settings::ShowOnlyCurrentSwatch() {
    for (const AccentSettings& accent : accents) {
        // Hides every swatch before showing the current one, so a button shared by several entries
        // still ends up visible.
        SetShown(accent.button, false);
    }
    SetShown(accents[static_cast<size_t>(_currentAccent)].button, true);
}

void Settings::PaintBackgrounds() {
    const Engine::Color color = accents[static_cast<size_t>(_currentAccent)].color;
    for (const Engine::Ref<Engine::Image>& background : backgrounds) {
        if (Engine::Image* image = background.Get()) {
            image->SetColor(color);
        }
    }
}

void Settings::DarkModeButtonSet() {
    // The on button shows while dark mode is on and the off button while it is off, so one of the
    // two faces is visible at a time.
    SetShown(darkModeOnButton, _darkMode);
    SetShown(darkModeOffButton, !_darkMode);
    for (const Engine::Ref<Engine::GameObject>& object : lightModeObjects) {
        SetShown(object, !_darkMode);
    }
}

void Settings::PlayClick() {
    GlimmoEncore::PlayClick(_audioSource, clickSound);
}

}  // namespace GlimmJam
