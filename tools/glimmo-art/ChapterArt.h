#pragma once

#include <filesystem>

#include "ChapterRecipe.h"
#include "LookRecipe.h"

namespace GlimmoArt {

// A chapter's whole art: every character's sheet and controller, its tray icons' sheet, and
// the chapter's sheet (sprites/Chapter_<mode>.png) with Background_<mode>, Floor_<mode> and
// Card_<mode>.
void WriteChapterArt(const ChapterRecipe& chapter, const LookRecipe& looks,
                     const std::filesystem::path& outDir);

}  // namespace GlimmoArt
