#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// What a WAV file holds and where its samples lie, from its chunk headers alone.
struct WavFormat {
    bool IsFloat = false;
    int Channels = 0;
    int Rate = 0;
    int Bits = 0;
    int BlockAlign = 0;
    uint64_t DataOffset = 0;  // from the file's start
    uint64_t DataBytes = 0;

    int64_t Frames() const { return BlockAlign ? static_cast<int64_t>(DataBytes / BlockAlign) : 0; }
    bool IsPcm16() const { return !IsFloat && Bits == 16; }
};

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

// The same checks as DecodeWav on a whole file in memory, or on an open file of `fileSize`
// bytes of which only the chunk headers and the fmt chunk are read.
std::optional<WavFormat> ReadWavFormat(std::span<const uint8_t> bytes, std::string& error);
std::optional<WavFormat> ReadWavFormat(std::FILE* file, uint64_t fileSize, std::string& error);

// The data chunk's bytes, as `format` describes them, as floats.
std::vector<float> DecodeWavSamples(const WavFormat& format, std::span<const uint8_t> data);

}  // namespace Engine
