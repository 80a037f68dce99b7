#pragma once

#include <filesystem>

namespace GlimmoArt {

// The empty slot's sheet (sprites/Slot.png): Silhouette, Selected (the previewed slot) and the
// frames of the two entrances; and the controller anim/Slot.controller.json ("Appear", a pop,
// and "Appear2", a rise from below). Both entrances end on Silhouette and then a frame without
// a sprite, so the slot's own sprite shows once they are over.
void WriteSlotArt(const std::filesystem::path& outDir);

}  // namespace GlimmoArt
