#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace Engine {

namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;
constexpr int LowestRate = 1000;
constexpr int HighestRate = 768000;

// The tail every standard extensible subformat GUID shares after its two-byte format code.
constexpr uint8_t SubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool IsId(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

struct Format {
    uint16_t Code = 0;
    int Channels = 0;
    int Rate = 0;
    int BlockAlign = 0;
    int Bits = 0;
};

// The fmt chunk's fields this decoder reads lie within its first 40 bytes.
constexpr uint64_t FmtBytesRead = 40;

// Copies `size` bytes at `offset` of the file into `out`; false when they are not there.
using ReadAt = std::function<bool(uint64_t offset, size_t size, uint8_t* out)>;

// Checks the fmt chunk; the empty text when it describes something this decoder reads.
std::string ReadFormat(std::span<const uint8_t> chunk, Format& format) {
    if (chunk.size() < 16) {
        return "the fmt chunk is too short";
    }
    const uint8_t* p = chunk.data();
    format.Code = U16(p);
    format.Channels = U16(p + 2);
    format.Rate = static_cast<int>(std::min<uint32_t>(U32(p + 4), 0x7FFFFFFF));
    format.BlockAlign = U16(p + 12);
    format.Bits = U16(p + 14);
    if (format.Code == FormatExtensible) {
        if (chunk.size() < 40 || U16(p + 16) < 22) {
            return "the extensible fmt chunk is too short";
        }
        if (std::memcmp(p + 26, SubformatTail, sizeof SubformatTail) != 0) {
            return "the extensible subformat is not PCM or float";
        }
        format.Code = U16(p + 24);
    }
    if (format.Code != FormatPcm && format.Code != FormatFloat) {
        return "format " + std::to_string(format.Code) + " is not PCM or float";
    }
    if (format.Channels != 1 && format.Channels != 2) {
        return std::to_string(format.Channels) + " channels (only mono and stereo play)";
    }
    if (format.Rate <= 0) {
        return "the sample rate is zero";
    }
    // A damaged header can claim any rate; one beyond real sound files' would make resampling
    // to the mixer's rate take gigabytes (a filter gigahertz wide, or hours of output).
    if (format.Rate < LowestRate || format.Rate > HighestRate) {
        return "the sample rate of " + std::to_string(format.Rate) + " Hz is outside " +
               std::to_string(LowestRate) + " to " + std::to_string(HighestRate) + " Hz";
    }
    bool pcmBits =
        format.Code == FormatPcm && (format.Bits == 8 || format.Bits == 16 || format.Bits == 24);
    bool floatBits = format.Code == FormatFloat && format.Bits == 32;
    if (!pcmBits && !floatBits) {
        return std::to_string(format.Bits) + "-bit " +
               (format.Code == FormatPcm ? "PCM" : "float") + " samples are not supported";
    }
    if (format.BlockAlign != format.Channels * format.Bits / 8) {
        return "the block alignment does not match the channels and sample size";
    }
    return {};
}

float Sample(const uint8_t* p, const WavFormat& format) {
    if (format.IsFloat) {
        float value;
        std::memcpy(&value, p, sizeof value);
        return std::isfinite(value) ? value : 0.0f;  // one bad sample must not poison the mix
    }
    switch (format.Bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        default: {
            int32_t value = p[0] | (p[1] << 8) | (p[2] << 16);
            if (value & 0x800000) {
                value -= 0x1000000;
            }
            return static_cast<float>(value) / 8388608.0f;
        }
    }
}

// Walks the chunks of a file of `fileSize` bytes, reading only their headers and the fmt
// chunk's fields.
std::optional<WavFormat> ReadChunks(const ReadAt& read, uint64_t fileSize, std::string& error) {
    uint8_t riff[12];
    if (fileSize < 12 || !read(0, 12, riff) || !IsId(riff, "RIFF") || !IsId(riff + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The RIFF size is often wrong in files from streaming writers; the file's length bounds
    // the chunks instead.
    std::optional<std::vector<uint8_t>> fmt;
    std::optional<std::pair<uint64_t, uint64_t>> data;
    uint64_t at = 12;
    while (at + 8 <= fileSize) {
        uint8_t header[8];
        if (!read(at, 8, header)) {
            error = "the file could not be read";
            return std::nullopt;
        }
        uint64_t size = U32(header + 4);
        uint64_t body = at + 8;
        if (IsId(header, "data")) {
            if (body + size > fileSize) {
                error = "the data chunk is truncated (" + std::to_string(size) +
                        " bytes declared, " + std::to_string(fileSize - body) + " present)";
                return std::nullopt;
            }
            data = {body, size};
        } else if (IsId(header, "fmt ")) {
            if (body + size > fileSize) {
                error = "the fmt chunk is truncated";
                return std::nullopt;
            }
            fmt.emplace(static_cast<size_t>(std::min(size, FmtBytesRead)));
            if (!read(body, fmt->size(), fmt->data())) {
                error = "the file could not be read";
                return std::nullopt;
            }
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!fmt) {
        error = "there is no fmt chunk";
        return std::nullopt;
    }
    if (!data) {
        error = "there is no data chunk";
        return std::nullopt;
    }
    Format format;
    if (std::string problem = ReadFormat(*fmt, format); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    if (data->second % format.BlockAlign != 0) {
        error = "the data chunk ends inside a sample frame (truncated)";
        return std::nullopt;
    }
    if (data->second == 0) {
        error = "there are no samples";
        return std::nullopt;
    }
    return WavFormat{.IsFloat = format.Code == FormatFloat,
                     .Channels = format.Channels,
                     .Rate = format.Rate,
                     .Bits = format.Bits,
                     .BlockAlign = format.BlockAlign,
                     .DataOffset = data->first,
                     .DataBytes = data->second};
}

}  // namespace

std::optional<WavFormat> ReadWavFormat(std::span<const uint8_t> bytes, std::string& error) {
    auto read = [bytes](uint64_t offset, size_t size, uint8_t* out) {
        if (offset + size > bytes.size()) {
            return false;
        }
        // An empty chunk reads into an empty buffer, which may have no address at all.
        if (size > 0) {
            std::memcpy(out, bytes.data() + offset, size);
        }
        return true;
    };
    return ReadChunks(read, bytes.size(), error);
}

std::optional<WavFormat> ReadWavFormat(std::FILE* file, uint64_t fileSize, std::string& error) {
    auto read = [file](uint64_t offset, size_t size, uint8_t* out) {
        return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
               std::fread(out, 1, size, file) == size;
    };
    return ReadChunks(read, fileSize, error);
}

std::vector<float> DecodeWavSamples(const WavFormat& format, std::span<const uint8_t> data) {
    const int sampleBytes = format.Bits / 8;
    std::vector<float> samples(data.size() / static_cast<size_t>(sampleBytes));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = Sample(data.data() + i * sampleBytes, format);
    }
    return samples;
}

std::optional<WavData> DecodeWav(std::span<const uint8_t> bytes, std::string& error) {
    std::optional<WavFormat> format = ReadWavFormat(bytes, error);
    if (!format) {
        return std::nullopt;
    }
    return WavData{
        .Channels = format->Channels,
        .Rate = format->Rate,
        .Samples = DecodeWavSamples(*format, bytes.subspan(format->DataOffset, format->DataBytes))};
}

}  // namespace Engine
