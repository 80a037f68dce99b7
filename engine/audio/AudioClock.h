#pragma once

#include <cstdint>

#include "engine/anim/AnimationClock.h"

namespace Engine {

class AudioSystem;

// Counts the frames the mix plays, from the start of the frame after its creation (or of the
// next frame, between frames), on the mixer's own sample clock: it never drifts from what is
// heard, at any frame rate, buffer size or time scale, and it stands still while the mix is
// paused (the audio focus is lost), so what keeps time with it picks up where the sound does.
// Main thread; it must not outlive the audio system.
class AudioClock final : public AnimationClock {
public:
    explicit AudioClock(const AudioSystem& audio);

    // Mix frames since the clock's start, at the moment work done now takes effect.
    int64_t Frames() const;

    double Now() const override;
    double FrameEnd() const override;
    double MomentOf(double reading) const override;

private:
    double Reading(int64_t stamp) const;

    const AudioSystem& _audio;
    // The mix time at which the clock reads 0.
    int64_t _origin;
};

}  // namespace Engine
