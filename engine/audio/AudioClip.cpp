/*
 * A clip made from samples in memory is loaded from birth, while one made from a header holds no
 * samples until Preload reads its file. LoadAsset builds the second kind after checking that the
 * header parses. The atomic _loaded flag guards the sample vectors: Preload fills them first and
 * then sets it with release order, so a thread that sees IsLoaded return true also sees finished
 * samples. Preload and Unload both hold _loading, so they cannot overlap.
 */
#include "engine/audio/AudioClip.h"

#include <cstdio>
#include <string>

#include "engine/audio/Pcm16.h"
#include "engine/audio/Resampler.h"
#include "engine/content/ContentFetcher.h"
#include "engine/content/Resources.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

namespace {

// Without a current runtime the rate falls back to 48000, so clips can be loaded without one.
int MixerRate() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->Options().AudioRate : 48000;
}

struct ClipFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ClipFile = std::unique_ptr<std::FILE, ClipFileCloser>;

}  // namespace

// The frame count is taken before the samples are moved, because _frames is declared ahead of the
// vectors. A trailing partial frame is not counted: 7 samples in 2 channels give 3 frames.
AudioClip::AudioClip(int channels, int rate, std::vector<int16_t> samples)
    : _channels(channels),
      _rate(rate),
      _frames(channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0),
      _loaded(true),
      _pcm16(std::move(samples)) {}

AudioClip::AudioClip(int channels, int rate, std::vector<float> samples)
    : _channels(channels),
      _rate(rate),
      _frames(channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0),
      _loaded(true),
      _floats(std::move(samples)) {}

// The length comes from the header alone, so Frames and Length answer before any sample is read.
AudioClip::AudioClip(const WavFormat& format, int rate)
    : _channels(format.Channels),
      _rate(rate),
      _frames(ResampledFrames(format.Frames(), format.Rate, rate)),
      _format(format),
      _fromFile(true) {}

std::shared_ptr<Asset> AudioClip::LoadAsset(Resources& resources, std::string_view name) {
    std::filesystem::path file =
        resources.Locate(std::filesystem::path("audio") / (std::string(name) + ".wav"));
    if (!resources.Exists(file)) {
        return nullptr;  // a missing clip is the caller's to report
    }
    std::string error;
    // Fetching comes first because the size and header below are read from the file on disk.
    if (!resources.Fetch(file, error)) {
        resources.Log().Error("The audio clip '" + std::string(name) + "' (" + file.string() +
                              ") could not be fetched: " + error);
        return nullptr;
    }
    std::error_code code;
    const uintmax_t size = std::filesystem::file_size(file, code);
    // A failed size query leaves the stream null too, so both failures end in the same report.
    ClipFile stream(code ? nullptr : std::fopen(file.c_str(), "rb"));
    if (!stream) {
        resources.Log().Error("The audio clip '" + std::string(name) + "' (" + file.string() +
                              ") could not be read");
        return nullptr;
    }
    std::optional<WavFormat> format = ReadWavFormat(stream.get(), size, error);
    if (!format) {
        resources.Log().Error("The audio clip '" + std::string(name) + "' (" + file.string() +
                              ") failed to load: " + error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(*format, MixerRate());
    clip->_fetcher = resources.Fetcher();
    // This tests the count at the mixer's rate, the one playback uses, not the count in the file.
    if (clip->Frames() == 0) {
        resources.Log().Error("The audio clip '" + std::string(name) + "' (" + file.string() +
                              ") is too short to play");
        return nullptr;
    }
    Resources::Identify(*clip, name, file);
    return clip;
}

bool AudioClip::Preload() {
    if (IsLoaded()) {
        return true;
    }
    // Two threads can both miss the check above; the one that waited here finds the samples loaded
    // and does not read them twice.
    std::lock_guard lock(_loading);
    if (IsLoaded()) {
        return true;
    }
    if (_failed || !_fromFile) {
        return false;
    }
    std::string error;
    if (!ReadFile(error)) {
        _failed = true;
        _error = "The audio clip '" + Name() + "' (" + SourceFile().string() +
                 ") could not be read: " + error;
        return false;
    }
    _loaded.store(true, std::memory_order_release);
    return true;
}

std::string AudioClip::LoadError() const {
    // Another thread may be writing _error inside Preload.
    std::lock_guard lock(_loading);
    return _error;
}

void AudioClip::Unload() {
    std::lock_guard lock(_loading);
    if (!_fromFile || !IsLoaded()) {
        return;
    }
    // The flag falls before the memory goes, so a later IsLoaded check cannot lead to freed
    // samples.
    _loaded.store(false, std::memory_order_release);
    // Swapping with an empty temporary releases the memory, where clear() would keep the capacity.
    std::vector<int16_t>().swap(_pcm16);
    std::vector<float>().swap(_floats);
}

bool AudioClip::ReadFile(std::string& error) {
    // A fetched file may have been let go since the clip was made.
    std::error_code missing;
    if (_fetcher && !std::filesystem::exists(SourceFile(), missing) &&
        !_fetcher->Fetch(SourceFile(), error)) {
        return false;
    }
    ClipFile file(std::fopen(SourceFile().c_str(), "rb"));
    if (!file || std::fseek(file.get(), static_cast<long>(_format.DataOffset), SEEK_SET) != 0) {
        error = "it cannot be opened";
        return false;
    }
    // One read of the whole data chunk; 16-bit samples at the mixer's rate are used as they
    // stand in the file (little-endian hosts only).
    const bool asStored = _format.IsPcm16() && _format.Rate == _rate;
    std::vector<uint8_t> bytes;
    void* target = nullptr;
    if (asStored) {
        _pcm16.resize(_format.DataBytes / 2);
        target = _pcm16.data();
    } else {
        bytes.resize(_format.DataBytes);
        target = bytes.data();
    }
    if (std::fread(target, 1, _format.DataBytes, file.get()) != _format.DataBytes) {
        // A failed read must leave both vectors empty, as they are for any clip that is not
        // loaded.
        std::vector<int16_t>().swap(_pcm16);
        error = "it is shorter than its header says";
        return false;
    }
    if (asStored) {
        return true;
    }
    std::vector<float> samples = DecodeWavSamples(_format, bytes);
    bytes = {};
    // With a 48000 mixer, a 16-bit file at 44100 is decoded, resampled and stored as 16-bit again;
    // the same file at 48000 has already returned above.
    if (_format.Rate != _rate) {
        samples = Resample(samples, _channels, _format.Rate, _rate);
    }
    // 8-bit files end up here even at the mixer's rate, since only 16-bit data can be used as
    // stored.
    if (_format.Bits <= 16) {
        _pcm16.resize(samples.size());
        ToPcm16(samples, _pcm16.data());
    } else {
        _floats = std::move(samples);
    }
    return true;
}

}  // namespace Engine
