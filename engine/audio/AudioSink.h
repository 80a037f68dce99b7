#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Where offline rendering puts the mix: interleaved stereo blocks in order.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // firstFrame is the absolute mixer frame of the block's first sample. False when the
    // output failed; LastError says why.
    virtual bool Write(std::span<const float> interleavedStereo, int64_t firstFrame) = 0;
    // The end of the output (a file completes its header here).
    virtual bool Finish() { return true; }
    virtual std::string LastError() const { return {}; }
};

// Keeps the whole mix in memory, for tests and short exports.
class AudioCapture final : public AudioSink {
public:
    bool Write(std::span<const float> samples, int64_t firstFrame) override {
        if (_samples.empty()) {
            _firstFrame = firstFrame;
        }
        _samples.insert(_samples.end(), samples.begin(), samples.end());
        return true;
    }

    const std::vector<float>& Samples() const { return _samples; }
    int64_t Frames() const { return static_cast<int64_t>(_samples.size() / 2); }
    // The absolute mixer frame of the first captured frame.
    int64_t FirstFrame() const { return _firstFrame; }
    float Left(int64_t frame) const { return _samples[static_cast<size_t>(2 * frame)]; }
    float Right(int64_t frame) const { return _samples[static_cast<size_t>(2 * frame + 1)]; }

private:
    std::vector<float> _samples;
    int64_t _firstFrame = 0;
};

// Hands each block to a function, which may examine it as it comes instead of keeping it.
class AudioCallbackSink final : public AudioSink {
public:
    using Callback =
        std::function<void(std::span<const float> interleavedStereo, int64_t firstFrame)>;
    explicit AudioCallbackSink(Callback callback) : _callback(std::move(callback)) {}

    bool Write(std::span<const float> samples, int64_t firstFrame) override {
        _callback(samples, firstFrame);
        return true;
    }

private:
    Callback _callback;
};

}  // namespace Engine
