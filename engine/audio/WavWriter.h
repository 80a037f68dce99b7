#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/ChunkWriter.h"

namespace Engine {

enum class WavSampleFormat { Pcm16, Float32 };

// Streams interleaved stereo to a WAV file as it is written, the disk writes on a thread of
// their own; Close (or Finish, or the destructor) fills in the header's sizes. A failure to open or
// write is kept in Error and ends the writing; nothing is thrown.
class WavWriter final : public AudioSink {
public:
    WavWriter(std::filesystem::path path, int rate,
              WavSampleFormat format = WavSampleFormat::Pcm16);
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter() override;

    bool IsOpen() const { return _file != nullptr; }
    const std::filesystem::path& Path() const { return _path; }
    int64_t FramesWritten() const { return _frames; }
    // Empty while all is well.
    const std::string& Error() const { return _error; }

    // Samples beyond full scale are clipped in 16-bit files.
    bool Write(std::span<const float> interleavedStereo, int64_t firstFrame = 0) override;
    bool Close();

    bool Finish() override { return Close(); }
    std::string LastError() const override { return _error; }

private:
    bool WriteHeader();
    bool Fail(const std::string& what);

    std::filesystem::path _path;
    int _rate;
    WavSampleFormat _format;
    std::FILE* _file = nullptr;
    // The samples after the header; none while the header is being written.
    std::unique_ptr<ChunkWriter> _samples;
    int64_t _frames = 0;
    std::vector<int16_t> _buffer;
    std::string _error;
};

}  // namespace Engine
