/*
 * Synthesises drum hits and adds them to a stereo buffer. Each Render reads its parameters, scales
 * the pitch or filter frequency by the note's Tune, asks the buffer how many frames fit, and then
 * computes one frame at a time. Oscillators, filters and envelopes are locals of Render, so one
 * hit leaves nothing behind for the next, and each must be advanced once per frame to keep its
 * timing. The Rules functions list parameters under the names Render asks for, and the Make
 * functions return the finished drum as a plain Instrument.
 */
#include "tools/glimmo-synth/Drums.h"

#include <algorithm>
#include <cmath>

#include "tools/glimmo-synth/Envelopes.h"
#include "tools/glimmo-synth/Filters.h"
#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/Random.h"

namespace GlimmoSynth {

namespace {

// A hit's decay, stretched for the long ('O') variant.
double HitDecay(const Params& params, const NoteEvent& note, const char* name) {
    // A decay of 0.7 with 'long' at 2 becomes 1.4 for a Long note. An instrument that comes
    // through here needs LongDecay in its rules; Hats does not, because it has a separate 'open'
    // time.
    return params.Get(name) * (note.Long ? params.Get("long") : 1.0);
}

// Mono hits are written to both channels; the part's pan places them.
void AddMono(StereoBuffer& out, int64_t frame, double value) {
    out.Add(frame, value, value);
}

// White noise runs up to 24 kHz, where no speaker of a phone plays and an ear only hears hiss:
// the noisy hits pass this four-pole roll-off, so nothing of theirs reaches that high.
class Air {
public:
    // 0.541 and 1.307 are the Q values of a fourth-order Butterworth filter split into two stages:
    // together they stay flat up to the cutoff, which neither stage does alone. The stages keep
    // state, so every channel needs its own Air.
    explicit Air(double cutoff = 13000.0) {
        _first.Set(cutoff, 0.541);
        _second.Set(cutoff, 1.307);
    }
    double Process(double x) { return _second.Lowpass(_first.Lowpass(x)); }

private:
    Svf _first, _second;
};

double Saturate(double x, double drive) {
    // Dividing by tanh(drive) keeps full scale in place: an input of 1 still gives 1, while
    // quieter values are lifted. With a drive of 1.4, 0.5 comes out at about 0.68. A drive of 1 or
    // less leaves the sample untouched.
    return drive <= 1.0 ? x : std::tanh(drive * x) / std::tanh(drive);
}

// ---- Kick: a sine whose pitch falls fast from a punch to the body, plus a click -------------

class Kick final : public Instrument {
public:
    using Instrument::Instrument;

    // Body and click are summed before Saturate, so a loud click also squashes the body under it;
    // the velocity gain comes afterwards, so a soft hit keeps the same tone as a hard one.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const double pitch = _params.Get("pitch") * note.Tune;
        const double punch = _params.Get("punch") * note.Tune;
        const double sweepTime = _params.Get("sweep");
        const double decay = HitDecay(_params, note, "decay");
        const double click = _params.Get("click");
        const double drive = _params.Get("drive");
        const double gain = VelocityGain(note.Velocity);
        // Seeding from the note makes the same note give the same noise each time it is rendered.
        Random noise(note.Seed);
        Svf clickFilter;
        clickFilter.Set(_params.Get("clickTone"), 0.7);
        Decay body(decay, 0.0005);
        Decay clickEnvelope(0.025, 0.0002);
        double phase = 0.0;
        const int64_t frames = out.Room(note.Start, Decay::Frames(decay));
        for (int64_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / SampleRate;
            // Starts at punch and closes in on pitch: with 150, 48 and a sweep of 0.04, the
            // frequency is 150 Hz at the start and about 85.5 Hz after 0.04 seconds.
            double frequency = pitch + (punch - pitch) * std::exp(-t / sweepTime);
            // The phase is accumulated in turns. Computing it as frequency times t would make the
            // wave jump while the frequency is moving.
            phase += frequency / SampleRate;
            double value = SinTurns(phase) * body.Next();
            value += click * clickFilter.Bandpass(noise.Bipolar()) * clickEnvelope.Next();
            AddMono(out, note.Start + i, gain * Saturate(value, drive));
        }
    }
};

// ---- Snare: a short tuned body under band-limited noise ----------------------------------------

class Snare final : public Instrument {
public:
    using Instrument::Instrument;

    // Two drum modes and a filtered noise are rendered side by side, each under its own envelope,
    // and 'snappy' fades between them. Only the noise decay is stretched for a Long note.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const double tone = _params.Get("tone") * note.Tune;
        const double snappy = _params.Get("snappy");
        const double noiseDecay = HitDecay(_params, note, "noiseDecay");
        const double gain = VelocityGain(note.Velocity);
        Random noise(note.Seed);
        Svf high, low;
        high.Set(_params.Get("color"), 0.7);
        // Softer hits are also duller: at a brightness of 9000, velocity 1 keeps 9000 Hz and
        // velocity 0.5 gives 7650 Hz.
        low.Set(_params.Get("brightness") * (0.7 + 0.3 * note.Velocity), 0.7);
        Air air;
        Decay body(_params.Get("toneDecay"), 0.0005);
        Decay rattle(noiseDecay, 0.0008);
        double phase1 = 0.0, phase2 = 0.0;
        // The noise decay sets the length of the hit, counted as at least 0.1 seconds.
        const int64_t frames = out.Room(note.Start, Decay::Frames(std::max(noiseDecay, 0.1)));
        for (int64_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / SampleRate;
            // Both modes start 35 percent sharp and settle with a time constant of 8 ms. Sharing
            // one bend keeps their ratio at 1.62 throughout.
            double bend = 1.0 + 0.35 * std::exp(-t / 0.008);
            phase1 += tone * bend / SampleRate;
            phase2 += tone * 1.62 * bend / SampleRate;
            double drum = (SinTurns(phase1) + 0.45 * SinTurns(phase2)) * body.Next();
            double wires = air.Process(low.Lowpass(high.Highpass(noise.Bipolar()))) * rattle.Next();
            // At a snappy of 0.65 the drum is scaled by 0.35 and the wires by 0.65 * 1.6 = 1.04;
            // the extra 1.6 applies to the noise alone.
            AddMono(out, note.Start + i, gain * ((1.0 - snappy) * drum + snappy * 1.6 * wires));
        }
    }
};

// ---- Clap: a few quick bursts of band-passed noise and a short tail ----------------------------

class Clap final : public Instrument {
public:
    using Instrument::Instrument;

    // One envelope made of repeated bursts and a tail shapes two noise channels that are partly
    // alike. A Long note stretches the tail, not the bursts.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        // The cast drops any fraction, so 2.9 plays two bursts.
        const int bursts = static_cast<int>(_params.Get("bursts"));
        const double spacing = _params.Get("spacing");
        const double decay = HitDecay(_params, note, "decay");
        const double gain = VelocityGain(note.Velocity);
        Random noise(note.Seed);
        Svf left, right;
        left.Set(_params.Get("freq") * note.Tune, _params.Get("q"));
        right.Set(_params.Get("freq") * note.Tune * 1.06, _params.Get("q"));
        const double width = _params.Get("width");
        Air airLeft, airRight;
        // At least one frame, because the loop takes a remainder by this number.
        const int64_t spacingFrames =
            std::max<int64_t>(1, static_cast<int64_t>(spacing * SampleRate));
        // The tail starts one spacing after the last burst. At 48 kHz, 3 bursts spaced 0.01
        // seconds apart start at frames 0, 480 and 960, and the tail at 1440.
        const int64_t tailStart = bursts * spacingFrames;
        const int64_t frames = out.Room(note.Start, tailStart + Decay::Frames(decay));
        // The burst falls to 1/e in 3.5 ms, so at a spacing of 0.01 seconds about 6 percent is
        // left when the next one resets it to 1.
        const double burstCoefficient = std::exp(-1.0 / (0.0035 * SampleRate));
        const double tailCoefficient = T60Coefficient(decay);
        double burst = 0.0, tail = 0.0;
        for (int64_t i = 0; i < frames; ++i) {
            // Each burst restarts the short envelope: the hands do not meet all at once.
            if (i < tailStart && i % spacingFrames == 0) {
                burst = 1.0;
            }
            if (i == tailStart) {
                tail = 1.0;
            }
            double envelope = burst + 0.8 * tail;
            burst *= burstCoefficient;
            tail *= tailCoefficient;
            // Both values are drawn on every frame whatever the width, so changing the width does
            // not shift the noise sequence.
            double a = noise.Bipolar(), b = noise.Bipolar();
            // Both channels share `a`, and width sets how much of `b` comes in. At width 0 they
            // get the same noise and differ only by the right filter sitting 6 percent higher.
            double l = airLeft.Process(left.Bandpass(a + width * 0.5 * b));
            double r = airRight.Process(right.Bandpass(a * (1.0 - width * 0.5) + width * 0.5 * b));
            // Ramps in over 24 frames, half a millisecond at 48 kHz, because the burst envelope
            // itself starts at full level.
            double ramp = std::min(1.0, static_cast<double>(i) / 24.0);
            out.Add(note.Start + i, gain * 2.0 * l * envelope * ramp,
                    gain * 2.0 * r * envelope * ramp);
        }
    }
};

// ---- Hats: six detuned square partials (metal) and noise, high-passed --------------------------

class Hats final : public Instrument {
public:
    using Instrument::Instrument;

    // Squares and noise are mixed first and then share one filter chain and one envelope, so
    // 'metal' changes the colour of the hit but not its shape.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        static constexpr double Ratios[6] = {1.0, 1.4826, 1.8003, 2.5461, 2.6305, 3.8968};
        const double base = _params.Get("tone") * note.Tune;
        const double metal = _params.Get("metal");
        // A Long note swaps in a different time instead of multiplying the short one, so 'open'
        // and 'decay' are set independently.
        const double decay = note.Long ? _params.Get("open") : _params.Get("decay");
        const double gain = VelocityGain(note.Velocity);
        Random noise(note.Seed);
        Svf high1, high2, low;
        // Two equal high-passes in a row double the steepness. With a tone of 330 the highest
        // partial has its fundamental near 1286 Hz, far below a highpass of 7000, so what is heard
        // is mostly the squares' upper harmonics.
        high1.Set(_params.Get("highpass"), 0.6);
        high2.Set(_params.Get("highpass"), 0.6);
        low.Set(_params.Get("brightness"), 0.5);
        Air air;
        Oscillator partials[6] = {Oscillator(Wave::Square, 0.1),  Oscillator(Wave::Square, 0.37),
                                  Oscillator(Wave::Square, 0.52), Oscillator(Wave::Square, 0.71),
                                  Oscillator(Wave::Square, 0.29), Oscillator(Wave::Square, 0.83)};
        Decay envelope(decay, 0.0004);
        const int64_t frames = out.Room(note.Start, Decay::Frames(decay));
        for (int64_t i = 0; i < frames; ++i) {
            double ring = 0.0;
            for (int p = 0; p < 6; ++p) {
                ring += partials[p].Next(base * Ratios[p]);
            }
            // Dividing by 6 averages the partials, which keeps their sum on the same scale as the
            // noise it is blended with.
            double source = metal * ring / 6.0 + (1.0 - metal) * noise.Bipolar();
            double value = air.Process(low.Lowpass(high2.Highpass(high1.Highpass(source))));
            AddMono(out, note.Start + i, gain * 2.0 * value * envelope.Next());
        }
    }
};

// ---- Shaker: band-passed noise that swells in and falls away -----------------------------------

class Shaker final : public Instrument {
public:
    using Instrument::Instrument;

    // The envelope has two stages in sequence, a squared rise and then a decay, and the frame
    // count is the sum of both.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const double attack = _params.Get("attack");
        const double decay = HitDecay(_params, note, "decay");
        const double gain = VelocityGain(note.Velocity);
        Random noise(note.Seed);
        Svf filter, lowCut;
        filter.Set(_params.Get("freq") * note.Tune, _params.Get("q"));
        lowCut.Set(3000.0, 0.7);
        Air air;
        // At least one frame, so the hit begins from silence even with a tiny attack.
        const int64_t attackFrames =
            std::max<int64_t>(1, static_cast<int64_t>(attack * SampleRate));
        const int64_t frames = out.Room(note.Start, attackFrames + Decay::Frames(decay));
        Decay fall(decay, 0.0);
        for (int64_t i = 0; i < frames; ++i) {
            double envelope;
            if (i < attackFrames) {
                double x = static_cast<double>(i) / static_cast<double>(attackFrames);
                // Squaring keeps the start of the swell low: halfway through the attack the level
                // is 0.25.
                envelope = x * x;
            } else {
                // `fall` is first advanced here, so its decay begins when the swell ends and not
                // at the start of the note.
                envelope = fall.Next();
            }
            double grains = air.Process(lowCut.Highpass(filter.Bandpass(noise.Bipolar())));
            AddMono(out, note.Start + i, gain * 2.5 * grains * envelope);
        }
    }
};

// ---- Conga: a membrane's two lowest modes with a bend, and the slap of the hand ----------------

class Conga final : public Instrument {
public:
    using Instrument::Instrument;

    // An accent raises only the slap, by half, in addition to whatever the velocity does to the
    // whole hit.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const double pitch = _params.Get("pitch") * note.Tune;
        const double bend = _params.Get("bend");
        const double decay = HitDecay(_params, note, "decay");
        const double slap = _params.Get("slap") * (note.Accent ? 1.5 : 1.0);
        const double gain = VelocityGain(note.Velocity);
        Random noise(note.Seed);
        Svf slapFilter;
        slapFilter.Set(2600.0, 1.2);
        // The overtone dies in 0.35 of the body's time, so the hit ends on the plain low mode. The
        // slap's time is fixed and does not stretch for a Long note.
        Decay body(decay, 0.0006), overtone(decay * 0.35, 0.0006), hand(0.03, 0.0002);
        double phase1 = 0.0, phase2 = 0.0;
        const int64_t frames = out.Room(note.Start, Decay::Frames(decay));
        for (int64_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / SampleRate;
            // With a pitch of 220 and a bend of 0.2 the hit starts at 264 Hz and settles to 220
            // with a time constant of 25 ms. The second mode follows the same bend.
            double frequency = pitch * (1.0 + bend * std::exp(-t / 0.025));
            phase1 += frequency / SampleRate;
            phase2 += frequency * 1.59 / SampleRate;
            double value = SinTurns(phase1) * body.Next() +
                           0.3 * SinTurns(phase2) * overtone.Next() +
                           slap * slapFilter.Bandpass(noise.Bipolar()) * hand.Next();
            AddMono(out, note.Start + i, gain * value);
        }
    }
};

// ---- Clave: a hard wooden bar, one strong mode and a faint upper one ---------------------------

class Clave final : public Instrument {
public:
    using Instrument::Instrument;

    // No noise is involved, so the note's seed has no effect on this drum.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const double pitch = _params.Get("pitch") * note.Tune;
        const double decay = HitDecay(_params, note, "decay");
        const double gain = VelocityGain(note.Velocity);
        // The upper mode sits at 2.76 times the pitch and fades in 0.4 of the time. The top of the
        // pitch rule, 8000, puts it at 22080 Hz before tuning, still under half of a 48 kHz rate.
        DampedSine bar(pitch, decay, 1.0), upper(pitch * 2.76, decay * 0.4, 0.25);
        const int64_t frames = out.Room(note.Start, Decay::Frames(decay));
        for (int64_t i = 0; i < frames; ++i) {
            AddMono(out, note.Start + i, gain * (bar.Next() + upper.Next()));
        }
    }
};

// ---- Perc: a frequency-modulated blip with a falling pitch (toms, rims, metal) -----------------

class Perc final : public Instrument {
public:
    using Instrument::Instrument;

    // One sine bends the phase of another, and a short tick of noise, filtered at four times the
    // pitch, marks the attack.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const double pitch = _params.Get("pitch") * note.Tune;
        const double ratio = _params.Get("ratio");
        // Velocity changes the tone as well as the loudness: at velocity 0.5 the modulation index
        // is 0.8 of its full value.
        const double index = _params.Get("index") * (0.6 + 0.4 * note.Velocity);
        const double drop = _params.Get("drop");
        const double decay = HitDecay(_params, note, "decay");
        const double noiseLevel = _params.Get("noise");
        const double gain = VelocityGain(note.Velocity);
        Random noise(note.Seed);
        Svf noiseFilter;
        noiseFilter.Set(pitch * 4.0, 1.0);
        // The modulation fades in half the time of the tone, so the sound starts bright and ends
        // close to a pure sine.
        Decay envelope(decay, 0.0005), modulation(decay * 0.5, 0.0005), tick(0.05, 0.0002);
        double carrier = 0.0, modulator = 0.0;
        const int64_t frames = out.Room(note.Start, Decay::Frames(decay));
        for (int64_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / SampleRate;
            double frequency = pitch * (1.0 + drop * std::exp(-t / 0.03));
            // Both phases follow the same falling frequency, so the ratio, and with it the
            // character of the sound, holds during the drop.
            modulator += frequency * ratio / SampleRate;
            carrier += frequency / SampleRate;
            double fm = index * modulation.Next() * SinTurns(modulator);
            // The modulation is in radians while SinTurns counts turns, hence the division by
            // TwoPi.
            double value = SinTurns(carrier + fm / TwoPi) * envelope.Next() +
                           noiseLevel * noiseFilter.Bandpass(noise.Bipolar()) * tick.Next();
            AddMono(out, note.Start + i, gain * value);
        }
    }
};

// Supplies the 'long' factor that HitDecay reads. Its lower limit of 1 keeps a Long hit from being
// shorter than a normal one.
ParamRule LongDecay(double factor = 3.0) {
    return Number("long", factor, 1.0, 10.0);
}

}  // namespace

// The limits matter to the formulas: 'sweep' stays above zero because Kick divides by it, and
// 'drive' starts at 1, the point where Saturate does nothing.
ParamRules KickRules() {
    return {Number("pitch", 48, 25, 200),      Number("punch", 150, 30, 600),
            Number("sweep", 0.04, 0.002, 0.4), Number("decay", 0.7, 0.02, 4),
            Number("click", 0.3, 0, 2),        Number("clickTone", 3500, 200, 16000),
            Number("drive", 1.4, 1, 10),       LongDecay(2.0)};
}
// 'snappy' must stay within 0 and 1, since Snare uses 1 - snappy as the weight of the drum.
ParamRules SnareRules() {
    return {Number("tone", 190, 60, 800),
            Number("toneDecay", 0.18, 0.01, 2),
            Number("noiseDecay", 0.35, 0.02, 4),
            Number("snappy", 0.65, 0, 1),
            Number("color", 1500, 100, 10000),
            Number("brightness", 9000, 500, 20000),
            LongDecay(2.0)};
}
ParamRules ClapRules() {
    return {Number("freq", 1250, 200, 8000),
            Number("q", 1.4, 0.3, 10),
            Number("bursts", 3, 1, 6),
            Number("spacing", 0.011, 0.003, 0.04),
            Number("decay", 0.35, 0.02, 4),
            Number("width", 0.5, 0, 1),
            LongDecay(2.0)};
}
// There is no 'long' here; 'open' takes its place.
ParamRules HatsRules() {
    return {Number("tone", 330, 100, 2000),        Number("decay", 0.09, 0.01, 2),
            Number("open", 0.6, 0.05, 6),          Number("metal", 0.55, 0, 1),
            Number("highpass", 7000, 1000, 16000), Number("brightness", 10000, 2000, 20000)};
}
ParamRules ShakerRules() {
    return {Number("freq", 7000, 1000, 16000), Number("q", 1.0, 0.3, 10),
            Number("attack", 0.012, 0.001, 0.2), Number("decay", 0.12, 0.01, 2), LongDecay(2.5)};
}
ParamRules CongaRules() {
    return {Number("pitch", 220, 50, 1000), Number("bend", 0.2, 0, 2),
            Number("decay", 0.45, 0.02, 4), Number("slap", 0.35, 0, 2), LongDecay(2.0)};
}
ParamRules ClaveRules() {
    return {Number("pitch", 2400, 300, 8000), Number("decay", 0.1, 0.01, 2), LongDecay(2.0)};
}
ParamRules PercRules() {
    return {Number("pitch", 380, 40, 4000),
            Number("ratio", 1.48, 0.1, 16),
            Number("index", 2.0, 0, 20),
            Number("drop", 0.4, 0, 4),
            Number("decay", 0.3, 0.01, 6),
            Number("noise", 0.15, 0, 2),
            LongDecay(2.0)};
}

// The drum classes are local to this source file, so these factories are the way to create them.
// The params must hold the names listed by the matching Rules function.
std::unique_ptr<Instrument> MakeKick(const Params& params) {
    return std::make_unique<Kick>(params);
}
std::unique_ptr<Instrument> MakeSnare(const Params& params) {
    return std::make_unique<Snare>(params);
}
std::unique_ptr<Instrument> MakeClap(const Params& params) {
    return std::make_unique<Clap>(params);
}
std::unique_ptr<Instrument> MakeHats(const Params& params) {
    return std::make_unique<Hats>(params);
}
std::unique_ptr<Instrument> MakeShaker(const Params& params) {
    return std::make_unique<Shaker>(params);
}
std::unique_ptr<Instrument> MakeConga(const Params& params) {
    return std::make_unique<Conga>(params);
}
std::unique_ptr<Instrument> MakeClave(const Params& params) {
    return std::make_unique<Clave>(params);
}
std::unique_ptr<Instrument> MakePerc(const Params& params) {
    return std::make_unique<Perc>(params);
}

}  // namespace GlimmoSynth
