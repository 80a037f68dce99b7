/*
 * Steps from chunk to chunk through a WAV file and divides the size of its sound data by its byte
 * rate, without reading the samples.
 */
#include "app/session/MixFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace GlimmoApp {

namespace {

uint32_t Little32(const char* bytes) {
    uint32_t value = 0;
    // Bytes are stored lowest first, so the last is taken first: 44 AC 00 00 gives 0xAC44, 44100.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    }
    return value;
}

uint16_t Little16(const char* bytes) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) |
                                 (static_cast<uint8_t>(bytes[1]) << 8));
}

}  // namespace

std::optional<double> WavSeconds(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::array<char, 12> riff{};
    if (!stream.read(riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    uint32_t bytesPerSecond = 0;
    std::array<char, 8> header{};
    while (stream.read(header.data(), header.size())) {
        const uint32_t size = Little32(header.data() + 4);
        if (std::memcmp(header.data(), "fmt ", 4) == 0 && size >= 16) {
            std::array<char, 16> format{};
            stream.read(format.data(), format.size());
            const uint32_t rate = Little32(format.data() + 4);
            const uint16_t blockAlign = Little16(format.data() + 12);
            // 44100 frames a second of 4 bytes each make 176400, so 352800 bytes of data last 2
            // seconds.
            bytesPerSecond = rate * blockAlign;
            stream.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            // No usable format came before the data, so there is nothing to divide by.
            if (bytesPerSecond == 0) {
                return std::nullopt;
            }
            return static_cast<double>(size) / bytesPerSecond;
        } else {
            // Chunks start on even offsets and the pad byte is not counted in the size: a chunk of
            // 5 bytes is skipped as 6.
            stream.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace GlimmoApp
