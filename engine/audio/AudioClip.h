#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/WavDecoder.h"
#include "engine/content/Asset.h"

namespace Engine {

class ContentFetcher;

// A sound from content/audio/NAME.wav at the mixer's rate. Loading the asset reads only the
// file's header; the samples are read when the clip is first played (or preloaded) and dropped
// again a while after nothing plays it (AudioSystem::ClipHoldSeconds), so a chapter holds in
// memory only the loops it is heard playing. 8- and 16-bit files keep 16-bit samples, 24-bit
// and float files float samples, as their precision asks. While loaded the samples are
// immutable: the mixer's thread reads them without locks.
class AudioClip final : public Asset {
public:
    static constexpr std::string_view Category = "audio clip";
    static std::shared_ptr<Asset> LoadAsset(Resources& resources, std::string_view name);

    // Samples made in code, already at `rate`, interleaved when there are two channels. They
    // stay in memory for the clip's life.
    AudioClip(int channels, int rate, std::vector<int16_t> samples);
    AudioClip(int channels, int rate, std::vector<float> samples);
    // A clip of the file described by `format`, read on first use and resampled to `rate`.
    AudioClip(const WavFormat& format, int rate);

    int Channels() const { return _channels; }
    int Rate() const { return _rate; }
    int64_t Frames() const { return _frames; }
    double Length() const { return static_cast<double>(_frames) / _rate; }

    // Reads the samples now unless they are in memory already, so that the first play does not
    // wait on the file (a scene loader calls it for the sounds a scene starts with). They stay
    // until the clip has played and then rested. Any thread. False when the file could not be
    // read; LoadError says why, and the clip is not tried again.
    bool Preload();
    bool IsLoaded() const { return _loaded.load(std::memory_order_acquire); }
    std::string LoadError() const;
    // Drops the samples of a clip read from a file (a clip made in code keeps its own). Only
    // while nothing mixes the clip: the audio system calls it once the clip has rested.
    void Unload();

    // While loaded, one of the two holds the samples; both are empty otherwise.
    std::span<const int16_t> Pcm16() const { return _pcm16; }
    std::span<const float> Floats() const { return _floats; }
    // Interleaved sample `index` in [-1, 1]; the clip must be loaded.
    float Sample(size_t index) const {
        return _pcm16.empty() ? _floats[index] : _pcm16[index] * (1.0f / 32768.0f);
    }

private:
    bool ReadFile(std::string& error);

    int _channels;
    int _rate;
    int64_t _frames;
    WavFormat _format;  // of a clip read from a file
    bool _fromFile = false;
    // Where a file that is not on the disk comes from (a page's content); none on a disk.
    std::shared_ptr<ContentFetcher> _fetcher;

    mutable std::mutex _loading;
    std::atomic<bool> _loaded{false};
    bool _failed = false;
    std::string _error;
    std::vector<int16_t> _pcm16;
    std::vector<float> _floats;
};

}  // namespace Engine
