#pragma once

#include <vector>

#include "tools/glimmo-stage/ChapterRecipe.h"
#include "tools/glimmo-stage/SceneObject.h"

namespace GlimmoStage {

// The colours the settings panel cycles through, accent 0 first.
std::vector<Colour> AccentColours(const ChapterPalette& palette);

// The settings panel and what the Settings component needs of it: its accents and the images
// they recolour.
struct SettingsParts {
    SceneObject Panel{"SettingsPanel"};
    Json Accents = Json::array();
};

SettingsParts SettingsPanelObject(const SceneObject& canvas, const ChapterRecipe& chapter);

}  // namespace GlimmoStage
