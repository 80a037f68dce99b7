#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

// Converts interleaved samples of `channels` channels from one rate to another with a
// Kaiser-windowed sinc filter (polyphase, band-limited below the lower of the two Nyquist
// frequencies). The result has round(frames × toRate / fromRate) frames; when the rates are
// equal the samples are copied exactly.
std::vector<float> Resample(std::span<const float> samples, int channels, int fromRate, int toRate);

// The frames Resample makes of `frames` frames.
constexpr int64_t ResampledFrames(int64_t frames, int fromRate, int toRate) {
    return fromRate == toRate || fromRate <= 0 || toRate <= 0
               ? frames
               : (frames * toRate + fromRate / 2) / fromRate;
}

}  // namespace Engine
