#pragma once

namespace Engine {

// A clock that an animator's states can keep time with instead of the frame's scaled time (see
// Animator::SetClock): a beat that everything on a stage dances to. Readings are seconds; they
// never go back, and stand still while the clock is held.
class AnimationClock {
public:
    virtual ~AnimationClock() = default;

    // The reading at the moment work done now takes effect (Time::EventMoment).
    virtual double Now() const = 0;
    // The reading at the end of the current frame: how far this frame's animation reaches.
    virtual double FrameEnd() const = 0;
    // The real time (seconds since start, as Time counts it) at which the running clock shows
    // `reading`: where an event at that reading lies.
    virtual double MomentOf(double reading) const = 0;
};

}  // namespace Engine
