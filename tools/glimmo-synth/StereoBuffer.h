#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace GlimmoSynth {

// Two channels of samples, kept apart so filters run over one channel at a time.
struct StereoBuffer {
    std::vector<float> Left;
    std::vector<float> Right;

    StereoBuffer() = default;
    explicit StereoBuffer(int64_t frames)
        : Left(static_cast<size_t>(frames), 0.0f), Right(static_cast<size_t>(frames), 0.0f) {}

    int64_t Frames() const { return static_cast<int64_t>(Left.size()); }

    void Add(int64_t frame, double left, double right) {
        Left[static_cast<size_t>(frame)] += static_cast<float>(left);
        Right[static_cast<size_t>(frame)] += static_cast<float>(right);
    }
    // Frames from `start` that fit, at most `wanted`.
    int64_t Room(int64_t start, int64_t wanted) const {
        return std::clamp<int64_t>(Frames() - start, 0, wanted);
    }
};

}  // namespace GlimmoSynth
