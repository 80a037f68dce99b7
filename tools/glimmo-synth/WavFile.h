#pragma once

#include <filesystem>

#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

// Writes 48 kHz, 16-bit PCM, stereo; samples are rounded, and clipped at full scale. Written to
// a temporary name and renamed, so a failed run never leaves half a file under the real name.
// False (with `error` set) when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const StereoBuffer& samples, std::string& error);

}  // namespace GlimmoSynth
