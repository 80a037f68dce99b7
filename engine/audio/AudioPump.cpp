#include "engine/audio/AudioPump.h"

#include <algorithm>

#include "engine/audio/Mixer.h"

namespace Engine {

AudioPump::AudioPump(Mixer& mixer) : _mixer(mixer) {}

void AudioPump::Fill(float* interleavedStereo, int frames, Clock::time_point at) {
    if (frames <= 0) {
        return;
    }
    const int64_t first = _mixer.RenderedFrames();
    _mixer.Render(interleavedStereo, frames);
    // The instant before the frame: a reader that sees this fill's frame sees its instant (or a
    // later one), so it never moves time on from a stale instant.
    _lastFillTicks.store(at.time_since_epoch().count(), std::memory_order_relaxed);
    _nextFrame.store(_mixer.RenderedFrames(), std::memory_order_release);
    _fills.fetch_add(1, std::memory_order_release);
    if (_copying.load(std::memory_order_acquire)) {
        Copy(interleavedStereo, frames, first);
    }
}

void AudioPump::Copy(const float* interleavedStereo, int frames, int64_t firstFrame) {
    const size_t count = 2 * static_cast<size_t>(frames);
    const bool jumps = firstFrame != _copyContinues;
    if (_copy->Room() < count || (jumps && _jumps->Room() == 0)) {
        _dropped.fetch_add(frames, std::memory_order_relaxed);
        return;
    }
    // The jump goes first: whoever sees these samples sees where they belong.
    if (jumps) {
        _jumps->Push({.Position = _copiedFrames, .Frame = firstFrame});
    }
    _copy->PushSome(interleavedStereo, count);
    _copiedFrames += frames;
    _copyContinues = firstFrame + frames;
}

int64_t AudioPump::NextFrame() const {
    if (_fills.load(std::memory_order_acquire) == 0) {
        return _mixer.RenderedFrames();
    }
    return _nextFrame.load(std::memory_order_acquire);
}

AudioPump::Clock::time_point AudioPump::LastFill() const {
    return Clock::time_point(Clock::duration(_lastFillTicks.load(std::memory_order_relaxed)));
}

int64_t AudioPump::Fills() const {
    return _fills.load(std::memory_order_acquire);
}

void AudioPump::StartCopy(int ringFrames) {
    _copying.store(false, std::memory_order_release);
    _copy = std::make_unique<SpscRing<float>>(2 * static_cast<size_t>(std::max(ringFrames, 1)));
    _jumps = std::make_unique<SpscRing<CopyJump>>(JumpCapacity);
    _dropped.store(0, std::memory_order_relaxed);
    _copiedFrames = 0;
    _copyContinues = -1;
    _takenFrames = 0;
    _takeFrame = NextFrame();
    _copying.store(true, std::memory_order_release);
}

void AudioPump::StopCopy() {
    _copying.store(false, std::memory_order_release);
}

int AudioPump::TakeCopied(float* interleavedStereo, int frames) {
    int64_t firstFrame = 0;
    return TakeCopied(interleavedStereo, frames, firstFrame);
}

int AudioPump::TakeCopied(float* interleavedStereo, int frames, int64_t& firstFrame) {
    firstFrame = _takeFrame;
    if (!_copy || frames <= 0) {
        return 0;
    }
    // Counted before the jumps are read: every jump of the samples counted is visible by then.
    int64_t count = std::min<int64_t>(frames, static_cast<int64_t>(_copy->Available() / 2));
    while (const CopyJump* jump = _jumps->Peek()) {
        if (jump->Position > _takenFrames) {
            count = std::min(count, jump->Position - _takenFrames);
            break;
        }
        _takeFrame = jump->Frame;
        CopyJump taken;
        _jumps->Pop(taken);
    }
    _copy->PopSome(interleavedStereo, 2 * static_cast<size_t>(count));
    firstFrame = _takeFrame;
    _takeFrame += count;
    _takenFrames += count;
    return static_cast<int>(count);
}

int64_t AudioPump::DroppedFrames() const {
    return _dropped.load(std::memory_order_relaxed);
}

AudioDeviceClock::AudioDeviceClock(const AudioPump& pump, int rate, int bufferFrames)
    : _pump(pump), _rate(std::max(rate, 1)), _bufferFrames(std::max(bufferFrames, 0)) {
    int64_t start = pump.NextFrame();
    if (pump.Fills() > 0) {
        start -= _bufferFrames;
    }
    _last = static_cast<double>(start) / _rate;
}

double AudioDeviceClock::Now(AudioPump::Clock::time_point now) {
    if (_pump.Fills() == 0) {
        return _last;  // nothing played yet: the mixer's first frame
    }
    // The frame read first: the instant read after it is the same fill's or a later one, which
    // can only hold time back for this one reading.
    const int64_t next = _pump.NextFrame();
    const double sinceFill = std::chrono::duration<double>(now - _pump.LastFill()).count() * _rate;
    // A callback that is late holds time at what it last delivered rather than running ahead.
    const double played = std::clamp(sinceFill, 0.0, static_cast<double>(_bufferFrames));
    const double heard = static_cast<double>(next - _bufferFrames) + played;
    _last = std::max(_last, heard / _rate);
    return _last;
}

}  // namespace Engine
