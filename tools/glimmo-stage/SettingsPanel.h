#pragma once

#include <vector>

#include "tools/glimmo-stage/ChapterRecipe.h"
#include "tools/glimmo-stage/SceneObject.h"

namespace GlimmoStage {

// The colours the settings panel cycles through, accent 0 first: accent 0 the chapter's dark
// tone, the others its accents lightened. All opaque: they fill the panel's card, the tray and
// the slots' panels.
std::vector<Colour> AccentColours(const ChapterPalette& palette);

// The settings panel and what the Settings component needs of it: its accents and the images
// they recolour.
struct SettingsParts {
    SceneObject Panel{"SettingsPanel"};
    Json Accents = Json::array();
};

SettingsParts SettingsPanelObject(const SceneObject& canvas, const ChapterRecipe& chapter);

// The world object that lightens the backdrop and floor while dark mode is off: a wash of the
// chapter's light colour drawn over them and under the slots, hidden as the scene starts.
SceneObject LightWashObject(const ChapterRecipe& chapter);

// The sorting order of the light wash among the world's sprites: above the floor, below the
// slots' shadows.
constexpr int LightWashOrder = -50;

}  // namespace GlimmoStage
