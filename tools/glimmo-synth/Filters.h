#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/glimmo-synth/Oscillators.h"

namespace GlimmoSynth {

// The state-variable filter of the trapezoidal (zero-delay) kind: stable while its cutoff moves
// every sample, with low-, band- and high-pass outputs from one state.
class Svf {
public:
    struct Outputs {
        double Low, Band, High;
    };

    void Set(double cutoff, double q) {
        cutoff = std::clamp(cutoff, 10.0, SampleRate * 0.49);
        _g = std::tan(std::numbers::pi * cutoff / SampleRate);
        _k = 1.0 / std::max(q, 0.05);
        _a1 = 1.0 / (1.0 + _g * (_g + _k));
        _a2 = _g * _a1;
        _a3 = _g * _a2;
    }

    Outputs Process(double x) {
        double v3 = x - _ic2;
        double v1 = _a1 * _ic1 + _a2 * v3;
        double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        return {v2, v1, x - _k * v1 - v2};
    }

    double Lowpass(double x) { return Process(x).Low; }
    double Highpass(double x) { return Process(x).High; }
    // Unity gain at the centre, whatever the q.
    double Bandpass(double x) { return _k * Process(x).Band; }

private:
    double _g = 0, _k = 1, _a1 = 0, _a2 = 0, _a3 = 0;
    double _ic1 = 0, _ic2 = 0;
};

// The four-pole transistor-ladder low-pass with its resonance feedback solved without a unit
// delay, and a soft saturation at its input that makes it growl when driven (the acid bass).
class Ladder {
public:
    void Set(double cutoff, double resonance) {
        cutoff = std::clamp(cutoff, 20.0, SampleRate * 0.45);
        double g = std::tan(std::numbers::pi * cutoff / SampleRate);
        _G = g / (1.0 + g);
        _inv = 1.0 / (1.0 + g);
        _k = std::clamp(resonance, 0.0, 1.0) * 3.9;
    }

    double Process(double x) {
        double G2 = _G * _G;
        double sigma = (G2 * _G * _s[0] + G2 * _s[1] + _G * _s[2] + _s[3]) * _inv;
        // Makes up for the pass band the resonance takes away.
        double u = (x * (1.0 + 0.5 * _k) - _k * sigma) / (1.0 + _k * G2 * G2);
        u = std::tanh(u);
        for (double& s : _s) {
            double v = (u - s) * _G;
            double y = v + s;
            s = y + v;
            u = y;
        }
        return u;
    }

private:
    double _G = 0, _inv = 1, _k = 0;
    double _s[4] = {0, 0, 0, 0};
};

// One pole, for smoothing and gentle tilts.
class OnePole {
public:
    void SetLowpass(double cutoff) {
        _a = 1.0 - std::exp(-TwoPi * std::clamp(cutoff, 1.0, SampleRate * 0.49) / SampleRate);
    }
    double Lowpass(double x) {
        _y += _a * (x - _y);
        return _y;
    }
    double Highpass(double x) { return x - Lowpass(x); }

private:
    double _a = 1.0, _y = 0.0;
};

// A direct-form biquad with fixed coefficients (the loudness weighting).
class Biquad {
public:
    Biquad(double b0, double b1, double b2, double a1, double a2)
        : _b0(b0), _b1(b1), _b2(b2), _a1(a1), _a2(a2) {}

    double Process(double x) {
        double y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return y;
    }

private:
    double _b0, _b1, _b2, _a1, _a2;
    double _z1 = 0, _z2 = 0;
};

}  // namespace GlimmoSynth
