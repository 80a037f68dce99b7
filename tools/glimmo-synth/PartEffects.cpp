/*
 * Runs a part's buffer through its effects in place, in a fixed order: filters, wow, chorus,
 * delay, reverb, pump, then width and pan. Each stage reads what the one before it left, so
 * changing the order changes the sound. Wow and chorus take their swing from the frame's place in
 * the loop, delay and pump take their timing from the beat, so the buffer must start at the loop's
 * start. The rule functions declare the settings, and ApplyEffects reads them by the same names.
 */
#include "tools/glimmo-synth/PartEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/glimmo-synth/Filters.h"
#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/Reverb.h"

namespace GlimmoSynth {

namespace {

// Every part loses what it has below hearing, offset included, then takes its own tone filters.
void Filter(std::vector<float>& samples, double highpass, double lowpass) {
    // The filters carry state from sample to sample, so each call starts with fresh ones and
    // handles one channel from start to end.
    OnePole offset;
    offset.SetLowpass(12.0);
    Svf high, low;
    high.Set(highpass, 0.707);
    low.Set(lowpass, 0.707);
    for (float& sample : samples) {
        double x = offset.Highpass(sample);
        // A cutoff of 0 means the filter is off, here and for the lowpass below.
        if (highpass > 0) {
            x = high.Highpass(x);
        }
        if (lowpass > 0) {
            x = low.Lowpass(x);
        }
        sample = static_cast<float>(x);
    }
}

// Tape wow: a slowly swinging delay, a whole number of swings a loop so it lines up with itself.
void Wow(std::vector<float>& samples, double cents, double cycles, int64_t loopFrames) {
    // The delay swing that bends pitch by `cents` at its fastest.
    const double rate = cycles / static_cast<double>(loopFrames);
    // The delay changes fastest by depth * 2 pi * rate frames per frame, which is also the pitch
    // ratio minus one; solving for depth gives this line. With 10 cents and 2 cycles in 960000
    // frames, 0.00579 / 0.0000131 is about 443 frames. `cycles` must not be zero.
    const double depth = (Semitones(cents / 100.0) - 1.0) / (TwoPi * rate);
    // Reads reach back to frames the loop has already overwritten, so they need an untouched copy.
    const std::vector<float> dry = samples;
    const int64_t frames = static_cast<int64_t>(samples.size());
    for (int64_t i = 0; i < frames; ++i) {
        // Adding 1 to the sine keeps the delay between 0 and 2 * depth, so it never reads ahead of
        // the current frame.
        double delay = depth * (1.0 + SinTurns(rate * static_cast<double>(i % loopFrames)));
        double at = static_cast<double>(i) - delay;
        // Nothing has sounded before the buffer's start, so such reads give silence.
        if (at < 0) {
            samples[static_cast<size_t>(i)] = 0.0f;
            continue;
        }
        // The delayed position falls between two frames; blending them in a straight line avoids
        // the steps that whole-frame delays would make.
        int64_t whole = static_cast<int64_t>(at);
        double fraction = at - static_cast<double>(whole);
        double a = dry[static_cast<size_t>(whole)];
        double b = whole + 1 < frames ? dry[static_cast<size_t>(whole + 1)] : 0.0;
        samples[static_cast<size_t>(i)] = static_cast<float>(a + (b - a) * fraction);
    }
}

// A chorus: the part's middle heard again a few milliseconds late on each side, the two delays
// swinging against each other, so even a mono instrument spreads across the stereo. The swing
// repeats a whole number of times a loop, so it lines up with itself.
void Chorus(StereoBuffer& buffer, const Params& chorus, int64_t loopFrames) {
    const double mix = chorus.Get("mix");
    if (mix <= 0.0) {
        return;
    }
    // Milliseconds to frames: the default 14 ms is 672 frames at 48000 Hz.
    const double delay = chorus.Get("delay") / 1000.0 * SampleRate;
    const double depth = chorus.Get("depth") / 1000.0 * SampleRate;
    const double rate = std::round(chorus.Get("cycles")) / static_cast<double>(loopFrames);
    const int64_t frames = buffer.Frames();
    // The middle is copied before anything is added, so the delayed sound never feeds back into
    // itself.
    std::vector<float> mid(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i) {
        size_t at = static_cast<size_t>(i);
        mid[at] = 0.5f * (buffer.Left[at] + buffer.Right[at]);
    }
    auto delayed = [&](double at) {
        if (at < 0) {
            return 0.0;
        }
        int64_t whole = static_cast<int64_t>(at);
        double fraction = at - static_cast<double>(whole);
        double a = mid[static_cast<size_t>(whole)];
        double b = whole + 1 < frames ? mid[static_cast<size_t>(whole + 1)] : 0.0;
        return a + (b - a) * fraction;
    };
    for (int64_t i = 0; i < frames; ++i) {
        double swing = SinTurns(rate * static_cast<double>(i % loopFrames));
        double t = static_cast<double>(i) - delay;
        size_t at = static_cast<size_t>(i);
        // The opposite signs make one side's delay grow while the other's shrinks. The dry signal
        // stays at full level, and `mix` only sets how much is added.
        buffer.Left[at] += static_cast<float>(mix * delayed(t - depth * swing));
        buffer.Right[at] += static_cast<float>(mix * delayed(t + depth * swing));
    }
}

void Delay(StereoBuffer& buffer, const Params& delay, int64_t beatFrames) {
    const double mix = delay.Get("mix");
    if (mix <= 0.0) {
        return;
    }
    // Beats to frames: 0.75 of a 24000-frame beat is 18000. At least one frame is required, since
    // a delay of 0 would read an echo that has not been written yet.
    const int64_t time = std::max<int64_t>(
        1,
        static_cast<int64_t>(std::llround(delay.Get("beats") * static_cast<double>(beatFrames))));
    const double feedback = delay.Get("feedback");
    const bool pingpong = delay.Get("pingpong") > 0.5;
    const int64_t frames = buffer.Frames();
    std::vector<float> echoL(static_cast<size_t>(frames), 0.0f), echoR(echoL);
    OnePole darkL, darkR;
    darkL.SetLowpass(delay.Get("tone"));
    darkR.SetLowpass(delay.Get("tone"));
    // The first echo can sound only after one full delay, so the frames before it stay silent.
    for (int64_t i = time; i < frames; ++i) {
        size_t at = static_cast<size_t>(i), back = static_cast<size_t>(i - time);
        // The buffer still holds the dry signal here; the echoes are added in a separate pass
        // below, otherwise they would be fed in again as input on top of the feedback.
        double inL = buffer.Left[back], inR = buffer.Right[back];
        double l, r;
        if (pingpong) {
            // The mono input starts on the left; each repeat crosses over.
            l = 0.5 * (inL + inR) + feedback * echoR[back];
            r = feedback * echoL[back];
        } else {
            l = inL + feedback * echoL[back];
            r = inR + feedback * echoR[back];
        }
        // The lowpass sits inside the feedback path, so each repeat is filtered once more and
        // comes back darker.
        echoL[at] = static_cast<float>(darkL.Lowpass(l));
        echoR[at] = static_cast<float>(darkR.Lowpass(r));
    }
    for (int64_t i = 0; i < frames; ++i) {
        size_t at = static_cast<size_t>(i);
        buffer.Left[at] += static_cast<float>(mix * echoL[at]);
        buffer.Right[at] += static_cast<float>(mix * echoR[at]);
    }
}

// Ducks on every beat and swells back, as if a kick were pressing the part down; a short ramp
// down keeps the duck from clicking.
void Pump(StereoBuffer& buffer, double depth, double recovery, int64_t beatFrames) {
    if (depth <= 0.0) {
        return;
    }
    // The ramp down takes 12 ms, or 576 frames.
    const double duck = 0.012 * SampleRate;
    for (int64_t i = 0; i < buffer.Frames(); ++i) {
        double x = static_cast<double>(i % beatFrames);
        double gain;
        if (x < duck) {
            // Half a cosine turn from 1 to 1 - depth: at frame 288 the gain is 1 - depth / 2, and
            // at 576 the full duck is reached.
            gain = 1.0 - depth * 0.5 * (1.0 - CosTurns(0.5 * x / duck));
        } else {
            // Recovery counts from the end of the ramp, fast at first and then easing in. With a
            // 24000-frame beat and a recovery of 0.6, the gain is back at 1 by frame 576 + 14400 =
            // 14976.
            double y = std::min(1.0, (x - duck) / (recovery * static_cast<double>(beatFrames)));
            gain = 1.0 - depth * (1.0 - y) * (1.0 - y);
        }
        buffer.Left[static_cast<size_t>(i)] *= static_cast<float>(gain);
        buffer.Right[static_cast<size_t>(i)] *= static_cast<float>(gain);
    }
}

void WidthAndPan(StereoBuffer& buffer, double width, double pan) {
    // Constant-power pan of the mid, the side scaled by width.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    const double left = std::cos(angle) * std::numbers::sqrt2;
    const double right = std::sin(angle) * std::numbers::sqrt2;
    for (int64_t i = 0; i < buffer.Frames(); ++i) {
        size_t at = static_cast<size_t>(i);
        // Mid and side are both worked out before either channel is written. A width of 0 leaves
        // mono, 1 keeps the sides as they are, and 2 doubles them.
        double mid = 0.5 * (buffer.Left[at] + buffer.Right[at]);
        double side = 0.5 * (buffer.Left[at] - buffer.Right[at]) * width;
        buffer.Left[at] = static_cast<float>((mid + side) * left);
        buffer.Right[at] = static_cast<float>((mid - side) * right);
    }
}

}  // namespace

ParamRules ToneRules() {
    return {Number("highpass", 0, 0, 5000),
            Number("lowpass", 0, 0, 20000),
            Number("width", 1, 0, 2),
            Number("pump", 0, 0, 1),
            Number("pumpRecovery", 0.6, 0.05, 1),
            Number("pan", 0, -1, 1)};
}
ParamRules WowRules() {
    return {Number("cents", 0, 0, 60), Number("cycles", 2, 1, 32)};
}
// The largest depth, 4.5 ms, stays below the smallest delay, 5 ms, so neither side of the chorus
// ever reads ahead of the current frame.
ParamRules ChorusRules() {
    return {Number("mix", 0, 0, 1), Number("delay", 14, 5, 30), Number("depth", 3, 0, 4.5),
            Number("cycles", 8, 1, 64)};
}
// Feedback stops at 0.85; at 1 or more the repeats would no longer be scaled down each time round.
ParamRules DelayRules() {
    return {Number("beats", 0.75, 0.0625, 4), Number("feedback", 0.35, 0, 0.85),
            Number("mix", 0, 0, 1), Number("tone", 5000, 200, 20000), Number("pingpong", 1, 0, 1)};
}
ParamRules ReverbRules() {
    return {Number("mix", 0, 0, 2), Number("size", 0.6, 0, 1), Number("damping", 0.5, 0, 1),
            Number("predelay", 0.015, 0, 0.2), Number("highpass", 250, 20, 2000)};
}

void ApplyEffects(const EffectsRecipe& effects, int64_t loopFrames, int64_t beatFrames,
                  StereoBuffer& buffer) {
    const Params& tone = effects.Tone;
    const double highpass = tone.Get("highpass"), lowpass = tone.Get("lowpass");
    Filter(buffer.Left, highpass, lowpass);
    Filter(buffer.Right, highpass, lowpass);
    // At 0 cents the wow would only copy the samples, so it is skipped.
    if (double cents = effects.Wow.Get("cents"); cents > 0) {
        // Rounded to whole swings so that the delay at the loop's end meets the delay at its
        // start.
        double cycles = std::round(effects.Wow.Get("cycles"));
        // Both channels get the same swing, which keeps them in time with each other.
        Wow(buffer.Left, cents, cycles, loopFrames);
        Wow(buffer.Right, cents, cycles, loopFrames);
    }
    Chorus(buffer, effects.Chorus, loopFrames);
    Delay(buffer, effects.Delay, beatFrames);
    const Params& reverb = effects.Reverb;
    AddReverb(buffer, reverb.Get("mix"), reverb.Get("size"), reverb.Get("damping"),
              reverb.Get("predelay"), reverb.Get("highpass"));
    // Coming after the delay and reverb, the pump ducks their tails along with the part itself.
    Pump(buffer, tone.Get("pump"), tone.Get("pumpRecovery"), beatFrames);
    WidthAndPan(buffer, tone.Get("width"), tone.Get("pan"));
}

}  // namespace GlimmoSynth
