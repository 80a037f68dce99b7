/*
 * Turns a stereo buffer into a complete WAV image in memory, then puts it on disk in one write
 * followed by a rename. Header fields and samples go through the same small helpers, which append
 * low byte first as the format requires.
 */
#include "tools/glimmo-synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace GlimmoSynth {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

// The low half goes first: 0x12345678 is stored as 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// Copies exactly four characters, without a terminator, so tags must be padded as "fmt " is.
void PutText(std::vector<uint8_t>& out, const char* text) {
    out.insert(out.end(), text, text + 4);
}

int16_t Quantise(float sample) {
    double scaled = std::round(static_cast<double>(sample) * 32767.0);
    // Clamping must precede the cast, since converting an out-of-range double is undefined.
    return static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const StereoBuffer& samples, std::string& error) {
    constexpr uint32_t Rate = 48000, Channels = 2, Bytes = 2;
    const uint32_t dataSize = static_cast<uint32_t>(samples.Frames()) * Channels * Bytes;
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    PutText(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
    Put32(bytes, 36 + dataSize);
    PutText(bytes, "WAVE");
    PutText(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, Channels);
    Put32(bytes, Rate);
    Put32(bytes, Rate * Channels * Bytes);
    Put16(bytes, Channels * Bytes);
    Put16(bytes, 16);
    PutText(bytes, "data");
    Put32(bytes, dataSize);
    for (int64_t i = 0; i < samples.Frames(); ++i) {
        Put16(bytes, static_cast<uint16_t>(Quantise(samples.Left[static_cast<size_t>(i)])));
        Put16(bytes, static_cast<uint16_t>(Quantise(samples.Right[static_cast<size_t>(i)])));
    }

    std::error_code code;
    // The result is not checked here; if the folder is missing, opening the file fails and is
    // reported below.
    std::filesystem::create_directories(file.parent_path(), code);
    std::filesystem::path temporary = file;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::filesystem::rename(temporary, file, code);
    if (code) {
        error =
            "cannot rename " + temporary.string() + " to " + file.string() + ": " + code.message();
        return false;
    }
    return true;
}

}  // namespace GlimmoSynth
