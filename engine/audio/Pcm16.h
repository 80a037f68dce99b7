#pragma once

#include <cstdint>
#include <span>

namespace Engine {

// Converts floats to 16-bit samples scaled as readers divide them, by 32768, so values on the
// 16-bit grid come back exactly: rounded to the nearest (ties to even), clipped beyond full
// scale; a NaN is silence. out holds in.size() samples.
void ToPcm16(std::span<const float> in, int16_t* out);

}  // namespace Engine
