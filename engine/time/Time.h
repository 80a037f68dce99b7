#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/core/Trace.h"

namespace Engine {

// The frame clocks. The backend supplies each frame's real delta; nothing here reads a clock.
class Time {
public:
    explicit Time(Trace& trace) : _trace(trace) {}

    // Seconds of the current frame, scaled and real.
    double DeltaTime() const { return _deltaTime; }
    double UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Scaled game time and real time since start.
    double TimeSinceStart() const { return _time; }
    double UnscaledTimeSinceStart() const { return _unscaledTime; }
    int64_t FrameCount() const { return _frameCount; }

    float TimeScale() const { return _timeScale; }
    // Takes effect from the next frame's delta. A negative scale is treated as 0.
    void SetTimeScale(float scale);

    void BeginFrame(double unscaledDelta);

    // The real time (seconds since start) at which work done now takes effect: the start of
    // the frame, or, while an animation event is delivered, the instant inside the frame at
    // which the animation crossed it. Sound starts are stamped with it.
    double EventMoment() const { return _unscaledTime - _unscaledDeltaTime + _eventOffset; }
    // Real seconds after the frame's start; the animator sets it around each event it fires.
    void SetEventOffset(double unscaledOffset) {
        _eventOffset = unscaledOffset;
        _inEvent = true;
    }
    // How far the event being delivered lies behind the moment it is delivered at: more than 0
    // only for a state that joined its clock between two events (see Animator::SetClock). Real
    // seconds; a sound its handler starts begins that far into its clip.
    void SetEventLateness(double seconds) { _eventLateness = seconds > 0 ? seconds : 0; }
    double EventLateness() const { return _eventLateness; }
    // True while an animation event is delivered.
    bool InEvent() const { return _inEvent; }
    void ClearEventOffset() {
        _eventOffset = 0;
        _eventLateness = 0;
        _inEvent = false;
    }
    // Safe from any thread: the trace stamps records from SDK and HTTP threads too.
    TraceStamp Stamp() const;

private:
    void Publish();

    Trace& _trace;
    double _deltaTime = 0;
    double _unscaledDeltaTime = 0;
    double _time = 0;
    double _unscaledTime = 0;
    int64_t _frameCount = 0;
    double _eventOffset = 0;
    double _eventLateness = 0;
    bool _inEvent = false;
    float _timeScale = 1;
    std::atomic<double> _publishedTime{0};
    std::atomic<double> _publishedUnscaledTime{0};
    std::atomic<int64_t> _publishedFrame{0};
};

}  // namespace Engine
