#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "engine/audio/SpscRing.h"

namespace Engine {

class Mixer;

// The body of the sound device's callback, free of SDL so tests can drive it with any buffer
// sizes: it pulls the next frames from the mixer and notes how far the device has got. Fill
// never locks, waits or allocates. Optionally it copies what it filled into a ring that the
// main thread drains (recording the mix while it plays).
class AudioPump {
public:
    using Clock = std::chrono::steady_clock;

    explicit AudioPump(Mixer& mixer);

    // Audio thread: `frames` interleaved stereo frames of float samples, for any frames >= 0.
    void Fill(float* interleavedStereo, int frames, Clock::time_point at = Clock::now());

    // Any thread: the mixer frame the device will take next, and when the last fill happened.
    int64_t NextFrame() const;
    Clock::time_point LastFill() const;
    int64_t Fills() const;

    // Main thread, only while no fill runs: from now on each fill is also copied into a ring of
    // this many frames; copies that do not fit are counted as dropped, never waited for. A fill
    // is copied whole or dropped whole. Starting again begins a new copy with no drops.
    void StartCopy(int ringFrames);
    // Main thread, only while no fill runs: later fills are not copied; what was copied can
    // still be taken.
    void StopCopy();
    // Main thread: takes up to `frames` copied frames into `out`; returns how many.
    int TakeCopied(float* interleavedStereo, int frames);
    // The same, stopping where a dropped stretch left a gap, so the frames taken are
    // consecutive and `firstFrame` is the mixer frame of the first of them.
    int TakeCopied(float* interleavedStereo, int frames, int64_t& firstFrame);
    int64_t DroppedFrames() const;

private:
    // Where the copied stream starts again at another mixer frame: at its start and after
    // every dropped stretch.
    struct CopyJump {
        int64_t Position = 0;  // frames copied before it
        int64_t Frame = 0;
    };
    // Far more gaps than stalls leave in a ring's worth of frames; a fill whose jump would not
    // fit is dropped too, so no copied frame is ever misplaced.
    static constexpr size_t JumpCapacity = 256;

    void Copy(const float* interleavedStereo, int frames, int64_t firstFrame);

    Mixer& _mixer;
    std::atomic<int64_t> _nextFrame{0};
    std::atomic<int64_t> _lastFillTicks{0};
    std::atomic<int64_t> _fills{0};
    std::atomic<bool> _copying{false};
    std::unique_ptr<SpscRing<float>> _copy;
    std::unique_ptr<SpscRing<CopyJump>> _jumps;
    std::atomic<int64_t> _dropped{0};
    // The audio thread's side of the copy: frames pushed, and the frame that continues them.
    int64_t _copiedFrames = 0;
    int64_t _copyContinues = -1;
    // The main thread's side: frames taken, and the mixer frame of the next one.
    int64_t _takenFrames = 0;
    int64_t _takeFrame = 0;
};

// Real time for the runtime, read off the sound device: the frames the listener has heard
// (what the device took, less what is still in its buffer), at the mixer's rate, moved on
// smoothly by the steady clock between callbacks and never going back. So game time and sound
// never drift apart.
class AudioDeviceClock {
public:
    AudioDeviceClock(const AudioPump& pump, int rate, int bufferFrames);

    // Seconds on the mixer's time line (frame / rate), as heard at `now`.
    double Now(AudioPump::Clock::time_point now = AudioPump::Clock::now());

private:
    const AudioPump& _pump;
    int _rate;
    int _bufferFrames;
    // Starts at the mixer's first frame, so time neither jumps nor goes back when a device
    // is attached to a runtime that has been running.
    double _last = 0;
};

}  // namespace Engine
