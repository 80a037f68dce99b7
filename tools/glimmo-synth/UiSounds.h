#pragma once

#include <string>
#include <vector>

#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

struct NamedSound {
    std::string Name;
    StereoBuffer Samples;
};

// The interface's sounds: "Click" (a soft tap), "Pop" (a costume landing on a slot) and
// "Unlock" (a short rising chime).
std::vector<NamedSound> MakeUiSounds();

}  // namespace GlimmoSynth
