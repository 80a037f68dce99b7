#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"

namespace Engine {

// A sound decoded once from content/audio/NAME.wav and resampled to the mixer's rate. Shared
// and immutable after load: the mixer's thread reads the samples without locks.
class AudioClip final : public Asset {
public:
    static constexpr std::string_view Category = "audio clip";
    static std::shared_ptr<Asset> LoadAsset(Resources& resources, std::string_view name);

    // Samples already at `rate`, interleaved when there are two channels.
    AudioClip(int channels, int rate, std::vector<float> samples);

    int Channels() const { return _channels; }
    int Rate() const { return _rate; }
    int64_t Frames() const { return _frames; }
    double Length() const { return static_cast<double>(_frames) / _rate; }
    std::span<const float> Samples() const { return _samples; }

private:
    int _channels;
    int _rate;
    int64_t _frames;
    std::vector<float> _samples;
};

}  // namespace Engine
