#pragma once

#include "tools/glimmo-stage/ChapterRecipe.h"
#include "tools/glimmo-stage/SceneObject.h"
#include "tools/glimmo-stage/StageLayout.h"

namespace GlimmoStage {

// The chapter's gameplay scene, {"objects": [...]}: the camera, the backdrop and floor, the
// stage manager with its slots, and the canvas with the tray, the slots' panels, the top bar
// and the settings panel.
Json GameplayScene(const ChapterRecipe& chapter, const StageLayout& layout);

// The data asset GlimmoData_M: one entry per character, in tray order.
Json CharacterData(const ChapterRecipe& chapter);

// "GlimmoData_Mode1" for Mode1.
std::string CharacterDataName(const ChapterRecipe& chapter);

}  // namespace GlimmoStage
