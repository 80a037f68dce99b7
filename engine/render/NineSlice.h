#pragma once

#include <filesystem>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/sprite/SpriteBorder.h"

namespace Engine {

// Adds the commands that draw `source` of `file` nine-sliced over `target`: the four corners at
// their own size times `borderScale` (list pixels per picture pixel), the edges stretched along
// their side, the centre over both. A target too small for two borders shrinks the corners, all
// by one factor, so they meet without overlapping and stay round. Mirrored, the picture's right
// border lands on the target's left (and its top at the bottom), each piece mirrored in place.
// The slices' edges fall on whole pixels so they tile without seams, translucent or not.
void AddNineSlice(DrawList& list, const std::filesystem::path& file, DrawRect source,
                  SpriteBorder border, DrawRect target, Color tint, float borderScale,
                  bool flipX = false, bool flipY = false);

}  // namespace Engine
