#pragma once

#include <filesystem>

#include <cairo.h>

#include "ChapterRecipe.h"
#include "LookRecipe.h"

namespace GlimmoArt {

// Distinct dance pictures per character; the loop's steps reuse them in turn.
inline constexpr int DanceFrames = 8;
// Characters are drawn as densely as the densest device shows the stage (the iPad, 1640 pixels
// over 13 units), and stand this many units tall, a third of the 10-unit view.
inline constexpr double StagePixelsPerUnit = 126;
inline constexpr double StandingHeight = 3.3;
// Clear pixels around each character picture, inside its cell.
inline constexpr int CharacterMargin = 2;
// The tray icon's tile: the largest a tray shows it, the stage layout's 136 reference pixels on
// the iPhone's canvas (scaled 1.195 from the 1920 × 1080 reference, height and width matched
// half each). The art tests hold it to the layout and the device profiles.
inline constexpr int IconSize = 164;

// The scale (character pixels to sheet pixels) a chapter's characters are drawn at: their calm
// poses, measured from the feet to the top of whatever they paint, stand StandingHeight units
// tall on average. The bodies keep their heights relative to each other.
double CharacterScale(const ChapterRecipe& chapter, const LookRecipe& looks);

// One character's sheet (sprites/<id>.png): the dance frames <id>_Loop_0 …, the calm
// <id>_Idle_0 and its blink <id>_Idle_1, and the still <id> (the calm pose), each in a cell cut
// to what it paints, its pivot on the feet; and its controller anim/<id>.controller.json
// ("Loop1", "Idle").
void WriteCharacterArt(const ChapterRecipe& chapter, size_t index, const LookRecipe& looks,
                       double scale, const std::filesystem::path& outDir);

// The chapter's tray icons <id>_Icon in a sheet of their own (sprites/Icons_<mode>.png), so the
// tray draws without loading any character's dance.
void WriteIconSheet(const ChapterRecipe& chapter, const LookRecipe& looks,
                    const std::filesystem::path& outDir);

// Paints the character's tray icon (size × size) at the context's origin.
void PaintCharacterIcon(cairo_t* cr, const ChapterRecipe& chapter, size_t index,
                        const LookRecipe& looks, double size);

}  // namespace GlimmoArt
