#pragma once

#include <cmath>
#include <numbers>

namespace GlimmoSynth {

constexpr double SampleRate = 48000.0;
constexpr double TwoPi = 2.0 * std::numbers::pi;

// sin(2 pi turns) from a polynomial: the same bits on every machine whatever its maths library,
// and several times faster than std::sin. Error below 1e-9.
inline double SinTurns(double turns) {
    double x = turns - std::floor(turns);
    if (x > 0.75) {
        x -= 1.0;
    } else if (x > 0.25) {
        x = 0.5 - x;
    }
    const double t = x * TwoPi;
    const double t2 = t * t;
    return t * (1.0 +
                t2 * (-1.0 / 6.0 +
                      t2 * (1.0 / 120.0 + t2 * (-1.0 / 5040.0 + t2 * (1.0 / 362880.0 +
                                                                      t2 * (-1.0 / 39916800.0 +
                                                                            t2 / 6227020800.0))))));
}
inline double CosTurns(double turns) {
    return SinTurns(turns + 0.25);
}

// Removes the aliasing step of a saw or square edge (t: phase since the edge, dt: phase per
// sample).
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

// A band-limited oscillator over a phase in [0, 1); the frequency may change every sample.
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, double phase = 0.0, double width = 0.5)
        : _wave(wave), _phase(phase), _width(width) {}

    void SetWidth(double width) { _width = width; }
    double Phase() const { return _phase; }

    double Next(double frequency) {
        double dt = frequency / SampleRate;
        double value = Value(dt);
        _phase += dt;
        _phase -= std::floor(_phase);
        return value;
    }

private:
    double Value(double dt) const {
        switch (_wave) {
            case Wave::Sine:
                return SinTurns(_phase);
            case Wave::Triangle:
                return 1.0 - 4.0 * std::abs(_phase - 0.5);
            case Wave::Saw:
                return 2.0 * _phase - 1.0 - PolyBlep(_phase, dt);
            case Wave::Square:
            case Wave::Pulse: {
                double width = _wave == Wave::Square ? 0.5 : _width;
                double value = _phase < width ? 1.0 : -1.0;
                value += PolyBlep(_phase, dt);
                double falling = _phase - width;
                falling -= std::floor(falling);
                return value - PolyBlep(falling, dt);
            }
        }
        return 0.0;
    }

    Wave _wave;
    double _phase;
    double _width;
};

// A decaying sinusoid by recursion: one multiply-add a sample instead of a sine, for the modes of
// struck bars, bells and drum bodies. Starts at zero, so it never clicks.
class DampedSine {
public:
    // `decay`: seconds to fall by 60 dB.
    DampedSine(double frequency, double decay, double amplitude) {
        double w = TwoPi * frequency / SampleRate;
        double r = decay > 0 ? std::exp(-6.907755278982137 / (decay * SampleRate)) : 0.0;
        _a1 = 2.0 * r * std::cos(w);
        _a2 = -r * r;
        _y1 = amplitude * r * std::sin(w);
        _y2 = 0.0;
        _first = true;
    }

    double Next() {
        if (_first) {
            _first = false;
            return 0.0;
        }
        double y = _a1 * _y1 + _a2 * _y2;
        double out = _y1;
        _y2 = _y1;
        _y1 = y;
        return out;
    }

private:
    double _a1 = 0, _a2 = 0, _y1 = 0, _y2 = 0;
    bool _first = true;
};

inline double MidiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
inline double Semitones(double semitones) {
    return std::pow(2.0, semitones / 12.0);
}
inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double GainToDb(double gain) {
    return 20.0 * std::log10(gain > 1e-12 ? gain : 1e-12);
}

}  // namespace GlimmoSynth
