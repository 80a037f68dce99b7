/*
 * Readings are frame stamps turned into mix time, less _origin, divided by the rate.
 */
#include "engine/audio/AudioClock.h"

#include "engine/audio/AudioSystem.h"

namespace Engine {

AudioClock::AudioClock(const AudioSystem& audio)
    : _audio(audio), _origin(audio.MixTime(audio.NextFrameStamp())) {}

int64_t AudioClock::Frames() const {
    return _audio.MixTime(_audio.EventFrame()) - _origin;
}

double AudioClock::Reading(int64_t stamp) const {
    return static_cast<double>(_audio.MixTime(stamp) - _origin) / _audio.Rate();
}

double AudioClock::Now() const {
    return Reading(_audio.EventFrame());
}

double AudioClock::FrameEnd() const {
    return Reading(_audio.NextFrameStamp());
}

// Reverses Reading, then takes off the scheduling latency. At rate 48000 with _origin 96000, a
// reading of 0.5 looks up mix time 120000.
double AudioClock::MomentOf(double reading) const {
    const double stamp =
        _audio.StampOfMixTime(reading * _audio.Rate() + static_cast<double>(_origin));
    return (stamp - static_cast<double>(_audio.SchedulingLatency())) / _audio.Rate();
}

}  // namespace Engine
