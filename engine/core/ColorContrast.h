#pragma once

#include "engine/core/Math.h"

namespace Engine {

// How light an sRGB colour looks, 0 (black) to 1 (white), as accessibility guidelines measure
// it; channels outside 0 … 1 are clamped and alpha is ignored.
float RelativeLuminance(Color colour);
// How well two opaque colours read against each other, 1 (alike) to 21 (black on white): text
// wants 4.5 or more, other marks 3.
float ContrastRatio(Color a, Color b);

}  // namespace Engine
