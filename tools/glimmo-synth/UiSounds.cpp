/*
 * Builds three short interface sounds in code and hands them back paired with their names. Each
 * builder sizes a stereo buffer, fills it sample by sample from decaying tones or noise, then
 * fades the end and last of all scales the result to a peak level. Because scaling comes last, the
 * peak is measured on the sound as it will be heard, fade and reverb included.
 */
#include "tools/glimmo-synth/UiSounds.h"

#include <algorithm>
#include <cmath>

#include "tools/glimmo-synth/Envelopes.h"
#include "tools/glimmo-synth/Filters.h"
#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/Random.h"
#include "tools/glimmo-synth/Reverb.h"

namespace GlimmoSynth {

namespace {

int64_t Frames(double seconds) {
    return static_cast<int64_t>(seconds * SampleRate);
}

// Every sound ends on silence: the last few milliseconds fade out.
void FadeOut(StereoBuffer& buffer, double seconds) {
    // A buffer shorter than the fade is faded over its whole length.
    const int64_t fade = std::min(buffer.Frames(), Frames(seconds));
    for (int64_t i = 0; i < fade; ++i) {
        size_t at = static_cast<size_t>(buffer.Frames() - fade + i);
        // Counting from i + 1 brings the very last sample to exactly zero: a fade of 4 frames
        // gives 0.75, 0.5, 0.25, 0.
        float gain = static_cast<float>(1.0 - static_cast<double>(i + 1) / fade);
        buffer.Left[at] *= gain;
        buffer.Right[at] *= gain;
    }
}

void ScaleToPeak(StereoBuffer& buffer, double peakDb) {
    float peak = 0.0f;
    for (int64_t i = 0; i < buffer.Frames(); ++i) {
        peak = std::max({peak, std::abs(buffer.Left[static_cast<size_t>(i)]),
                         std::abs(buffer.Right[static_cast<size_t>(i)])});
    }
    // A silent buffer has no peak to divide by, so it stays as it is.
    if (peak <= 0.0f) {
        return;
    }
    // One gain, taken from the louder channel, serves both sides and so keeps the stereo balance.
    const float gain = static_cast<float>(DbToGain(peakDb) / peak);
    for (int64_t i = 0; i < buffer.Frames(); ++i) {
        buffer.Left[static_cast<size_t>(i)] *= gain;
        buffer.Right[static_cast<size_t>(i)] *= gain;
    }
}

// A short, rounded tap: a damped tone with a breath of noise on its front, 60 ms.
StereoBuffer Click() {
    StereoBuffer buffer(Frames(0.06));
    DampedSine body(1650.0, 0.05, 1.0), knock(520.0, 0.08, 0.6);
    Random noise(0xc11c);
    Svf soft;
    soft.Set(5000.0, 0.7);
    Decay front(0.01, 0.0002);
    for (int64_t i = 0; i < buffer.Frames(); ++i) {
        double value =
            body.Next() + knock.Next() + 0.3 * soft.Bandpass(noise.Bipolar()) * front.Next();
        buffer.Add(i, value, value);
    }
    FadeOut(buffer, 0.01);
    ScaleToPeak(buffer, -9.0);
    return buffer;
}

// A bubbly pop: a sine whose pitch leaps up as it dies away, with a small second bubble, 150 ms.
StereoBuffer Pop() {
    StereoBuffer buffer(Frames(0.15));
    double phase = 0.0, phase2 = 0.0;
    Decay amp(0.2, 0.001), amp2(0.15, 0.001);
    const int64_t second = Frames(0.045);
    for (int64_t i = 0; i < buffer.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        // The pitch climbs from 380 Hz towards 1000 Hz; after 20 ms it is near 772 Hz.
        double f = 380.0 + 620.0 * (1.0 - std::exp(-t / 0.02));
        phase += f / SampleRate;
        double value = SinTurns(phase) * amp.Next();
        // The second bubble keeps its own phase and clock, so it starts from phase zero at 45 ms.
        if (i >= second) {
            double t2 = static_cast<double>(i - second) / SampleRate;
            phase2 += (700.0 + 600.0 * (1.0 - std::exp(-t2 / 0.015))) / SampleRate;
            value += 0.45 * SinTurns(phase2) * amp2.Next();
        }
        buffer.Add(i, value, value * 0.92);
    }
    FadeOut(buffer, 0.02);
    ScaleToPeak(buffer, -7.0);
    return buffer;
}

// Four bell notes rising through a major chord, each overlapping the last, in a little room.
StereoBuffer Unlock() {
    StereoBuffer buffer(Frames(0.65));
    static constexpr double Notes[4] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int n = 0; n < 4; ++n) {
        const int64_t start = Frames(0.07 * n);
        const double f = MidiToHz(Notes[n]);
        Decay amp(1.2 + 0.3 * n, 0.002), modulation(0.5, 0.001);
        double carrier = 0.0, modulator = 0.0;
        // The notes step from left to right: -0.3, -0.1, 0.1, 0.3.
        const double pan = -0.3 + 0.2 * n;
        for (int64_t i = start; i < buffer.Frames(); ++i) {
            carrier += f / SampleRate;
            modulator += f * 3.5 / SampleRate;
            // Dividing by TwoPi turns a modulation depth of 1.8 radians into turns, the unit of
            // the carrier's phase.
            double fm = 1.8 / TwoPi * modulation.Next() * SinTurns(modulator);
            double value = SinTurns(carrier + fm) * amp.Next() * (0.8 + 0.07 * n);
            buffer.Add(i, value * (1.0 - pan), value * (1.0 + pan));
        }
    }
    // The reverb goes in before the fade, so its tail is faded too.
    AddReverb(buffer, 0.35, 0.5, 0.4, 0.01, 400.0);
    FadeOut(buffer, 0.12);
    ScaleToPeak(buffer, -7.0);
    return buffer;
}

}  // namespace

std::vector<NamedSound> MakeUiSounds() {
    std::vector<NamedSound> sounds;
    sounds.push_back({"Click", Click()});
    sounds.push_back({"Pop", Pop()});
    sounds.push_back({"Unlock", Unlock()});
    return sounds;
}

}  // namespace GlimmoSynth
