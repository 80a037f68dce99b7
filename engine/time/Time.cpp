/*
 * Advances scaled and real time once per frame, then copies both and the frame count into atomics,
 * from which trace stamps are read.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine {

void Time::SetTimeScale(float scale) {
    scale = std::max(scale, 0.0f);
    // An unchanged scale returns here, so the trace records only real changes.
    if (scale == _timeScale) {
        return;
    }
    _timeScale = scale;
    _trace.Record("timescale", {{"value", scale}});
}

void Time::BeginFrame(double unscaledDelta) {
    unscaledDelta = std::max(unscaledDelta, 0.0);
    ++_frameCount;
    ClearEventOffset();
    _unscaledDeltaTime = unscaledDelta;
    // With a scale of 0.5, a 0.02 s frame adds 0.01 s of game time.
    _deltaTime = unscaledDelta * _timeScale;
    _unscaledTime += unscaledDelta;
    _time += _deltaTime;
    Publish();
}

void Time::Publish() {
    _publishedTime.store(_time, std::memory_order_relaxed);
    _publishedUnscaledTime.store(_unscaledTime, std::memory_order_relaxed);
    _publishedFrame.store(_frameCount, std::memory_order_relaxed);
}

TraceStamp Time::Stamp() const {
    return {_publishedUnscaledTime.load(std::memory_order_relaxed),
            _publishedTime.load(std::memory_order_relaxed),
            _publishedFrame.load(std::memory_order_relaxed)};
}

}  // namespace Engine
