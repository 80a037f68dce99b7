#pragma once

#include <filesystem>

#include "ChapterRecipe.h"
#include "LookRecipe.h"

namespace GlimmoArt {

// Distinct dance pictures per character; the loop's steps reuse them in turn.
inline constexpr int DanceFrames = 8;
// The tray icon's tile, twice the 150 pixels it is shown at.
inline constexpr int IconSize = 300;

// One character's sheet (sprites/<id>.png): the dance frames <id>_Loop_0 …, the calm
// <id>_Idle_0 and its blink <id>_Idle_1, the still <id> (the calm pose) and the tray icon
// <id>_Icon; and its controller anim/<id>.controller.json ("Loop1", "Idle").
void WriteCharacterArt(const ChapterRecipe& chapter, size_t index, const LookRecipe& looks,
                       const std::filesystem::path& outDir);

// Paints the character's tray icon (size × size) at the context's origin.
void PaintCharacterIcon(cairo_t* cr, const ChapterRecipe& chapter, size_t index,
                        const LookRecipe& looks, double size);

}  // namespace GlimmoArt
