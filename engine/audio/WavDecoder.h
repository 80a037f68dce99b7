#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Samples of a WAV file as floats in [-1, 1], interleaved when there are two channels.
struct WavData {
    int Channels = 0;
    int Rate = 0;
    std::vector<float> Samples;

    int64_t Frames() const {
        return Channels ? static_cast<int64_t>(Samples.size()) / Channels : 0;
    }
};

// Reads a RIFF/WAVE file: PCM 8-bit unsigned, 16- and 24-bit signed, 32-bit float, plain or
// WAVE_FORMAT_EXTENSIBLE; one or two channels; 1 to 768 kHz. Unknown chunks are skipped. None, with
// the reason in error, for anything else.
std::optional<WavData> DecodeWav(std::span<const uint8_t> bytes, std::string& error);

}  // namespace Engine
