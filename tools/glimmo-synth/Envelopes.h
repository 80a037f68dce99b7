#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/glimmo-synth/Oscillators.h"

namespace GlimmoSynth {

// Decay and release times are the seconds a level takes to fall by 60 dB, as for a reverb.
inline double T60Coefficient(double seconds) {
    return seconds > 0 ? std::exp(-6.907755278982137 / (seconds * SampleRate)) : 0.0;
}
// Frames until a fall of `seconds` (to -60 dB) reaches -80 dB, where a sound may stop.
inline int64_t SilentAfter(double seconds) {
    return static_cast<int64_t>(seconds * SampleRate * (80.0 / 60.0)) + 1;
}

// Attack, decay, sustain, release over a gate known in advance: a linear attack (no click at the
// start), exponential decay and release. Done once the release has fallen below -80 dB.
class Adsr {
public:
    Adsr(double attack, double decay, double sustain, double release, int64_t gateFrames)
        : _attackFrames(std::max<int64_t>(1, static_cast<int64_t>(attack * SampleRate))),
          _decayCoefficient(Coefficient(decay)),
          _sustain(sustain),
          _releaseCoefficient(Coefficient(release)),
          _gate(std::max<int64_t>(1, gateFrames)) {}

    double Next() {
        if (_frame < _gate) {
            if (_frame < _attackFrames) {
                _level = static_cast<double>(_frame + 1) / static_cast<double>(_attackFrames);
            } else {
                _level = _sustain + (_level - _sustain) * _decayCoefficient;
            }
        } else {
            _level *= _releaseCoefficient;
        }
        ++_frame;
        return _level;
    }

    bool Done() const {
        bool silentForGood = _frame >= _gate || (_sustain <= 0.0 && _frame > _attackFrames);
        return silentForGood && _level < 1e-4;
    }
    // How long the release lasts once the gate closes, to -80 dB.
    static int64_t ReleaseFrames(double release) { return SilentAfter(release); }

private:
    static double Coefficient(double seconds) { return T60Coefficient(seconds); }

    int64_t _attackFrames;
    double _decayCoefficient;
    double _sustain;
    double _releaseCoefficient;
    int64_t _gate;
    int64_t _frame = 0;
    double _level = 0.0;
};

// A plain exponential fall from 1 (to -60 dB in `seconds`), with a few samples of rise so a struck
// sound starts at zero. With no rise (0 s) it starts at 1: it carries on from a swell that has
// already risen, and a zero there would be a one-sample gap, heard as a click.
class Decay {
public:
    explicit Decay(double seconds, double attackSeconds = 0.0015)
        : _coefficient(T60Coefficient(seconds)),
          _attackFrames(attackSeconds > 0
                            ? std::max<int64_t>(1, static_cast<int64_t>(attackSeconds * SampleRate))
                            : 0) {}

    double Next() {
        double value = _level;
        if (_frame < _attackFrames) {
            value *= static_cast<double>(_frame) / static_cast<double>(_attackFrames);
        }
        ++_frame;
        _level *= _coefficient;
        return value;
    }
    bool Done() const { return _level < 1e-4; }
    // Frames until -80 dB.
    static int64_t Frames(double seconds) { return SilentAfter(seconds); }

private:
    double _coefficient;
    int64_t _attackFrames;
    int64_t _frame = 0;
    double _level = 1.0;
};

}  // namespace GlimmoSynth
