#pragma once

#include <vector>

#include "engine/render/DrawList.h"

namespace GlimmoApp {

// The parts of the screen that no banner covers, for a card or toast to keep to: each the
// largest rectangle that stays clear of every banner on one side of it (below a top banner,
// beside a side MREC, ...), none inside another. The whole screen when there is no banner.
std::vector<Engine::DrawRect> ClearAreas(Engine::DrawRect screen,
                                         const std::vector<Engine::DrawRect>& banners);

bool Overlaps(const Engine::DrawRect& a, const Engine::DrawRect& b);

}  // namespace GlimmoApp
