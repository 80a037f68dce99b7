/*
 * Streams interleaved stereo floats into a WAV file as 16-bit PCM or 32-bit float. The constructor
 * writes a header for zero frames to reserve its space, Write hands sample bytes to a ChunkWriter
 * and counts frames, and Close rewrites the header in place with the final sizes. An open _file
 * marks the writer as usable; the first failure closes it and leaves its reason in _error.
 */
#include "engine/audio/WavWriter.h"

#include "engine/audio/Pcm16.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace Engine {

namespace {

constexpr int Channels = 2;
// The RIFF sizes are 32-bit; the data must leave room for the header below 4 GiB.
constexpr uint64_t MaxDataBytes = 0xFFFFFFFFull - 64;

void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}
void PutId(std::vector<uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

int BytesPerSample(WavSampleFormat format) {
    return format == WavSampleFormat::Pcm16 ? 2 : 4;
}

}  // namespace

WavWriter::WavWriter(std::filesystem::path path, int rate, WavSampleFormat format)
    : _path(std::move(path)), _rate(rate), _format(format) {
    _file = std::fopen(_path.c_str(), "wb");
    if (!_file) {
        _error = "Cannot write the WAV file " + _path.string() + ": " + std::strerror(errno);
        return;
    }
    if (WriteHeader()) {
        _samples = std::make_unique<ChunkWriter>(_file);
    }
}

WavWriter::~WavWriter() {
    // The result is lost here, so a caller who needs to know whether the file is complete calls
    // Close first.
    Close();
}

// Runs at opening and again in Close. Its length depends only on the format, 44 bytes for PCM and
// 58 for float, so the second pass covers the first exactly and leaves the samples untouched.
bool WavWriter::WriteHeader() {
    // PCM: RIFF, fmt (16 bytes), data. Float: RIFF, fmt (18 bytes), fact, data, as the format
    // asks of non-PCM files.
    const bool isFloat = _format == WavSampleFormat::Float32;
    const int sampleBytes = BytesPerSample(_format);
    const uint64_t dataBytes = static_cast<uint64_t>(_frames) * Channels * sampleBytes;
    const uint32_t fmtBytes = isFloat ? 18 : 16;
    const uint32_t headerBytes = 12 + 8 + fmtBytes + (isFloat ? 12 : 0) + 8;
    std::vector<uint8_t> header;
    PutId(header, "RIFF");
    // The RIFF size leaves out its own id and size field: 100 frames of 16-bit stereo give 44 - 8
    // + 400 = 436.
    Put32(header, static_cast<uint32_t>(headerBytes - 8 + dataBytes));
    PutId(header, "WAVE");
    PutId(header, "fmt ");
    Put32(header, fmtBytes);
    Put16(header, isFloat ? 3 : 1);
    Put16(header, Channels);
    Put32(header, static_cast<uint32_t>(_rate));
    Put32(header, static_cast<uint32_t>(_rate * Channels * sampleBytes));
    Put16(header, static_cast<uint16_t>(Channels * sampleBytes));
    Put16(header, static_cast<uint16_t>(8 * sampleBytes));
    if (isFloat) {
        // The format extension is empty, which accounts for the 18 bytes instead of 16.
        Put16(header, 0);
        PutId(header, "fact");
        Put32(header, 4);
        Put32(header, static_cast<uint32_t>(_frames));
    }
    PutId(header, "data");
    Put32(header, static_cast<uint32_t>(dataBytes));
    if (std::fwrite(header.data(), 1, header.size(), _file) != header.size()) {
        return Fail("write");
    }
    return true;
}

bool WavWriter::Write(std::span<const float> samples, int64_t) {
    if (!_file) {
        if (_error.empty()) {
            _error = "The WAV file " + _path.string() + " is already closed";
        }
        return false;
    }
    const int sampleBytes = BytesPerSample(_format);
    // A trailing half frame is dropped: 5 samples make 2 frames, and 4 samples are written.
    const int64_t frames = static_cast<int64_t>(samples.size()) / Channels;
    if (static_cast<uint64_t>(_frames + frames) * Channels * sampleBytes > MaxDataBytes) {
        _error = "The WAV file " + _path.string() + " has reached its 4 GiB limit";
        // The block is refused whole, and closing now gives the frames already taken a valid
        // header.
        Close();
        return false;
    }
    const size_t count = static_cast<size_t>(frames * Channels);
    // Float samples go out as they stand (little-endian hosts only); 16-bit ones are converted
    // a block at a time.
    const void* bytes = samples.data();
    if (_format == WavSampleFormat::Pcm16) {
        _buffer.resize(count);
        ToPcm16(samples.first(count), _buffer.data());
        bytes = _buffer.data();
    }
    const size_t size = count * static_cast<size_t>(sampleBytes);
    if (!_samples->Append(bytes, size)) {
        // Fail builds its message from errno, so the writer's error number is put there first.
        errno = _samples->Errno();
        return Fail("write");
    }
    _frames += frames;
    return true;
}

bool WavWriter::Close() {
    if (!_file) {
        // Closing again is harmless and still reports an earlier failure.
        return _error.empty();
    }
    // Samples go through the same _file, so they must be finished before the seek back to the
    // header.
    if (!_samples->Finish()) {
        errno = _samples->Errno();
        return Fail("write");
    }
    _samples.reset();
    if (std::fflush(_file) != 0 || std::fseek(_file, 0, SEEK_SET) != 0) {
        return Fail("complete");
    }
    if (!WriteHeader()) {
        return false;
    }
    // fclose ends the stream even when it fails, so _file is cleared first and nothing closes it
    // twice.
    std::FILE* file = std::exchange(_file, nullptr);
    if (std::fclose(file) != 0) {
        _error = "Cannot complete the WAV file " + _path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool WavWriter::Fail(const std::string& what) {
    // The message comes first, since the cleanup below may change errno.
    _error = "Cannot " + what + " the WAV file " + _path.string() + ": " + std::strerror(errno);
    _samples.reset();  // its thread stops before the file closes under it
    if (_file) {
        std::fclose(_file);
        _file = nullptr;
    }
    return false;
}

}  // namespace Engine
