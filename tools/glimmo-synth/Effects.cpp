/*
 * Synthesises the sounds that are neither drums nor plain notes: risers, sweeps, bleeps and
 * looping beds. Each Render reads its parameters, works out its length from the note's gate, and
 * adds frame after frame to the buffer. Sweep ends with the gate, Riser and Texture run past it by
 * a fade, and Bleep by its decay. Where a filter moves, its cutoff is refreshed at intervals while
 * the levels follow every frame. Oscillators, filters and random generators are locals, so a note
 * depends on nothing rendered before it.
 */
#include "tools/glimmo-synth/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/glimmo-synth/Envelopes.h"
#include "tools/glimmo-synth/Filters.h"
#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/Random.h"

namespace GlimmoSynth {

namespace {

// Frames between filter updates, 3000 updates a second at 48 kHz. Frame 0 is a multiple too, so
// the moving filters are set before their first sample.
constexpr int EffectControlInterval = 16;

// ---- Riser: noise through a band that climbs, over a tone that climbs with it, growing louder
// up to the end of its gate, where it gets out of the downbeat's way fast --------------------

class Riser final : public Instrument {
public:
    using Instrument::Instrument;

    // Everything is driven by x, which climbs from 0 to 1 over the gate and then stays at 1 during
    // the fade.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const Params& p = _params;
        const double from = p.Get("from"), to = p.Get("to");
        const double q = p.Get("q");
        const double curve = p.Get("curve");
        const double tone = p.Get("tone");
        const double rise = p.Get("rise");
        const double gain = VelocityGain(note.Velocity);
        const double length = static_cast<double>(note.Length);
        const int64_t fade = static_cast<int64_t>(p.Get("fade") * SampleRate);
        Random noise(note.Seed);
        Svf left, right, toneFilter;
        Oscillator saw1(Wave::Saw, 0.0), saw2(Wave::Saw, 0.5);
        const int64_t frames = out.Room(note.Start, note.Length + fade);
        for (int64_t i = 0; i < frames; ++i) {
            double x = std::min(1.0, static_cast<double>(i) / length);
            if (i % EffectControlInterval == 0) {
                // Moves by ratio, so equal steps of the exponent are equal musical intervals. From
                // 250 to 7000 with a curve of 2, the halfway point gives 250 * 28^0.379, about 884
                // Hz, while the level there is 0.25.
                double cutoff = from * std::pow(to / from, std::pow(x, curve * 0.7));
                left.Set(cutoff, q);
                right.Set(cutoff * 1.05, q);
                toneFilter.Set(cutoff * 1.5, 0.8);
            }
            double level = std::pow(x, curve);
            // Past the gate the level would hold at 1, so a straight line takes it to zero. With a
            // fade of 960 frames it is at 0.5 after 480.
            if (i >= note.Length) {
                level *= 1.0 - static_cast<double>(i - note.Length) / static_cast<double>(fade);
            }
            // A short fade in keeps the (quiet) start clean.
            level *= std::min(1.0, static_cast<double>(i) / 480.0);
            // The pitch climbs more slowly at first: with a rise of 12, the middle of the gate is
            // only about 4.2 semitones up.
            double pitch = note.Frequency * Semitones(rise * std::pow(x, 1.5));
            double voice =
                tone > 0 ? toneFilter.Lowpass(0.5 * (saw1.Next(pitch) + saw2.Next(pitch * 1.007)))
                         : 0.0;
            // Each channel draws its own noise, which makes the noise wide, while the voice is the
            // same in both and sits in the centre.
            double l = (1.0 - tone) * left.Bandpass(noise.Bipolar()) + tone * voice;
            double r = (1.0 - tone) * right.Bandpass(noise.Bipolar()) + tone * voice;
            out.Add(note.Start + i, l * level * gain, r * level * gain);
        }
    }
};

// ---- Sweep: a whoosh of resonant filtered noise, up, down or up and back down ----------------

class Sweep final : public Instrument {
public:
    using Instrument::Instrument;

    // The low-pass lets everything below the cutoff through, so the noise grows fuller as it
    // opens, with the resonance q marking the edge.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const Params& p = _params;
        const double from = p.Get("from"), to = p.Get("to");
        const double q = p.Get("q");
        const double tone = p.Get("tone");
        const double gain = VelocityGain(note.Velocity);
        const std::string& shape = p.GetWord("shape");
        const double length = static_cast<double>(note.Length);
        Random noise(note.Seed);
        Svf left, right, toneFilter;
        Oscillator saw1(Wave::Saw, 0.0), saw2(Wave::Saw, 0.3), saw3(Wave::Saw, 0.6);
        const int64_t frames = out.Room(note.Start, note.Length);
        for (int64_t i = 0; i < frames; ++i) {
            // x runs from 0 towards 1 over the gate. The half sine used for the level stays at or
            // above zero in that range, which it must, because a negative base raised to 0.7 is
            // not a number.
            double x = static_cast<double>(i) / length;
            // 'down' starts at `to` and ends at `from`. 'updown' follows half a sine, reaching
            // `to` in the middle and returning to `from`.
            double travel = shape == "up" ? x : shape == "down" ? 1.0 - x : SinTurns(0.5 * x);
            if (i % EffectControlInterval == 0) {
                // Halfway in travel is the geometric middle: between 300 and 6000 that is about
                // 1342 Hz.
                double cutoff = from * std::pow(to / from, travel);
                left.Set(cutoff, q);
                right.Set(cutoff * 1.08, q);
                toneFilter.Set(cutoff, q * 0.5);
            }
            // Rises and falls back to nothing by the end of its gate: no step anywhere.
            double level = std::pow(SinTurns(0.5 * x), 0.7);
            double f = note.Frequency;
            double voice =
                tone > 0 ? toneFilter.Lowpass(
                               (saw1.Next(f) + saw2.Next(f * 1.005) + saw3.Next(f * 0.995)) / 3.0)
                         : 0.0;
            double l = (1.0 - tone) * left.Lowpass(noise.Bipolar()) + tone * voice;
            double r = (1.0 - tone) * right.Lowpass(noise.Bipolar()) + tone * voice;
            out.Add(note.Start + i, l * level * gain, r * level * gain);
        }
    }
};

// ---- Bleep: a short tone that may chirp into its pitch and trill (birds, blips, sparkles) -----

class Bleep final : public Instrument {
public:
    using Instrument::Instrument;

    // The level has three stages: a straight attack, a hold to the end of the gate, and a decay
    // after it.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const Params& p = _params;
        const double chirp = p.Get("chirp");
        const double chirpTime = p.Get("chirpTime");
        const double trill = p.Get("trill");
        const double trillDepth = p.Get("trillDepth");
        const double index = p.Get("fm");
        const double ratio = p.Get("ratio");
        const double decay = p.Get("decay");
        const double gain = VelocityGain(note.Velocity);
        const int64_t attackFrames =
            std::max<int64_t>(1, static_cast<int64_t>(p.Get("attack") * SampleRate));
        Oscillator carrier(p.Is("wave", "triangle") ? Wave::Triangle
                           : p.Is("wave", "square") ? Wave::Square
                                                    : Wave::Sine);
        double carrierPhase = 0.0, modulator = 0.0;
        Decay fall(decay, 0.0);
        // A gate shorter than the attack is extended to it, so the rise always completes before
        // the decay. An attack of 480 frames with a gate of 240 holds until 480.
        const int64_t hold = std::max<int64_t>(attackFrames, note.Length);
        const int64_t frames = out.Room(note.Start, hold + Decay::Frames(decay));
        for (int64_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / SampleRate;
            // The chirp is an offset in semitones that dies away: 12 starts an octave above the
            // note and is down to about 4.4 semitones after chirpTime. A negative chirp comes from
            // below.
            double f = note.Frequency * Semitones(chirp * std::exp(-t / std::max(1e-3, chirpTime)));
            double value;
            // Any modulation replaces the chosen wave with sines, so 'wave' matters only while
            // 'fm' is 0.
            if (index > 0) {
                // Frequency modulation is kept to sines: metallic, not harsh.
                carrierPhase += f / SampleRate;
                modulator += f * ratio / SampleRate;
                value = SinTurns(carrierPhase + index / TwoPi * SinTurns(modulator));
            } else {
                value = carrier.Next(f);
            }
            if (trill > 0) {
                // The gain swings between 1 - trillDepth and 1, never above the plain tone: a
                // depth of 0.6 moves it between 0.4 and 1.
                value *= 1.0 - trillDepth * 0.5 * (1.0 + SinTurns(trill * t));
            }
            // fall.Next() runs only in the last case, so the decay starts counting when the hold
            // ends.
            double level = i < attackFrames ? static_cast<double>(i) / attackFrames
                           : i < hold       ? 1.0
                                            : fall.Next();
            out.Add(note.Start + i, value * level * gain, value * level * gain);
        }
    }
};

// ---- Texture: a bed that runs through the whole of its gate and crossfades its end into its
// own start, so the loop point cannot be heard; its motion repeats a whole number of times a
// loop ----------------------------------------------------------------------------------------

class Texture final : public Instrument {
public:
    using Instrument::Instrument;

    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const Params& p = _params;
        const bool vinyl = p.Is("kind", "vinyl");
        const double hiss = p.Get("hiss");
        const double crackle = p.Get("crackle") / SampleRate;
        const double cutoff = p.Get("cutoff");
        const double q = p.Get("q");
        const double motion = p.Get("motion");
        // Rounded to a whole number, since a fraction would leave the motion at a different point
        // when the loop restarts. The waves at two and three times this rate then close as well.
        const double cycles = std::max(1.0, std::round(p.Get("cycles")));
        const double swell = p.Get("swell");
        const double band = p.Get("band");
        const double whistle = p.Get("whistle");
        const double gain = VelocityGain(note.Velocity);
        // Capped at half the gate so that the fade in is over before the fade out begins. A gate
        // under two frames makes it 0, and then neither fade branch runs and nothing is divided by
        // it.
        const int64_t fade =
            std::min<int64_t>(static_cast<int64_t>(p.Get("fade") * SampleRate), note.Length / 2);
        Random random(note.Seed);
        // The phases come from a separate generator, so they take no draws from the noise
        // sequence.
        Random phases(MixSeed(note.Seed, 99));
        const double phase1 = phases.Unit(), phase2 = phases.Unit(), phase3 = phases.Unit();
        Svf hissHigh, hissLow, bandL, bandR, toneL, toneR, popFilter;
        hissHigh.Set(vinyl ? 1500.0 : 200.0, 0.7);
        hissLow.Set(vinyl ? 7000.0 : 9000.0, 0.7);
        popFilter.Set(3000.0, 0.9);
        double pop = 0.0;
        const double popCoefficient = T60Coefficient(0.004);
        const int64_t frames = out.Room(note.Start, note.Length + fade);
        for (int64_t i = 0; i < frames; ++i) {
            // Position in the loop: the motion lines up with itself when the loop restarts.
            double loop = static_cast<double>((note.Start + i) % note.LoopFrames) /
                          static_cast<double>(note.LoopFrames);
            double wave1 = SinTurns(cycles * loop + phase1);
            double wave2 = SinTurns(2.0 * cycles * loop + phase2);
            double wave3 = SinTurns(3.0 * cycles * loop + phase3);
            // The weights add up to 1, so wander stays between -1 and 1.
            double wander = 0.55 * wave1 + 0.3 * wave2 + 0.15 * wave3;
            if (i % EffectControlInterval == 0) {
                // `motion` is the reach in octaves: a cutoff of 600 with a motion of 1 wanders
                // between 300 and 1200 Hz at most.
                double centre = cutoff * std::pow(2.0, motion * wander);
                bandL.Set(centre, q);
                bandR.Set(centre * 1.12, q);
                // An octave above the band and four times as resonant, which narrows the noise
                // into something close to a pitch.
                toneL.Set(centre * 2.0, q * 4.0);
                toneR.Set(centre * 2.1, q * 4.0);
            }
            double n1 = random.Bipolar(), n2 = random.Bipolar();
            double air = hissLow.Lowpass(hissHigh.Highpass(n1)) * hiss;
            // Within a channel the band and the whistle use different noise, and the channels swap
            // the two sources. The hiss is common to both.
            double l = band * bandL.Bandpass(n1) + air + whistle * toneL.Bandpass(n2);
            double r = band * bandR.Bandpass(n2) + air + whistle * toneR.Bandpass(n1);
            // `crackle` was divided by the sample rate, so this is a chance per frame: 12 means
            // about 12 clicks a second. For wind the test stops at `vinyl` and draws nothing.
            if (vinyl && random.Unit() < crackle) {
                // Mostly faint ticks, now and then a pop.
                double size = random.Unit();
                // Cubing favours small sizes: 0.5 gives 0.4, while values near 1 approach 2.15.
                // The sign is random, and a new click adds to what is left of the last.
                pop += (random.Unit() < 0.5 ? -1.0 : 1.0) * (0.15 + 2.0 * size * size * size);
            }
            double tick = popFilter.Bandpass(pop);
            pop *= popCoefficient;
            l += tick;
            r += tick * 0.8;
            // Loudness follows the same wander as the filter, so the bed is loudest when
            // brightest. A swell of 0.5 lets it drop to 0.5.
            double level = 1.0 - swell * 0.5 * (1.0 - wander);
            // Equal-power crossfade between the bed's end and its start.
            if (i < fade) {
                // A quarter turn of sine here meets a quarter turn of cosine below. Halfway, both
                // are about 0.707 and their squares add up to 1.
                level *= SinTurns(0.25 * static_cast<double>(i) / fade);
            } else if (i >= note.Length) {
                level *= CosTurns(0.25 * static_cast<double>(i - note.Length) / fade);
            }
            out.Add(note.Start + i, l * level * gain, r * level * gain);
        }
    }
};

}  // namespace

// `from` and `fade` stay above zero because Riser divides by both. A negative 'rise' makes the
// tone fall while the noise still follows from and to.
ParamRules RiserRules() {
    return {Number("from", 250, 20, 16000), Number("to", 7000, 20, 18000),
            Number("q", 2.5, 0.3, 20),      Number("curve", 2.0, 0.2, 6),
            Number("tone", 0.3, 0, 1),      Number("rise", 12, -36, 36),
            Number("fade", 0.02, 0.002, 1)};
}
ParamRules SweepRules() {
    return {Number("from", 300, 20, 16000), Number("to", 6000, 20, 18000),
            Number("q", 3.0, 0.3, 20), Number("tone", 0.25, 0, 1),
            Word("shape", "updown", {"up", "down", "updown"})};
}
// 'chirpTime' starts at 0.001, the same floor Bleep applies before dividing by it.
ParamRules BleepRules() {
    return {Word("wave", "sine", {"sine", "triangle", "square"}),
            Number("attack", 0.003, 0.0005, 2),
            Number("decay", 0.3, 0.01, 12),
            Number("chirp", 0, -36, 36),
            Number("chirpTime", 0.03, 0.001, 2),
            Number("trill", 0, 0, 80),
            Number("trillDepth", 0.6, 0, 1),
            Number("fm", 0, 0, 10),
            Number("ratio", 2, 0.25, 16)};
}
// 'crackle' is heard only with the kind 'vinyl'; the other settings apply to both kinds, though
// the hiss passes through a different band in each.
ParamRules TextureRules() {
    return {Word("kind", "wind", {"wind", "vinyl"}),
            Number("hiss", 0.1, 0, 2),
            Number("band", 1.0, 0, 2),
            Number("crackle", 12, 0, 400),
            Number("cutoff", 600, 40, 12000),
            Number("q", 2.0, 0.3, 30),
            Number("motion", 1.0, 0, 4),
            Number("cycles", 1, 1, 16),
            Number("swell", 0.5, 0, 1),
            Number("whistle", 0.0, 0, 2),
            Number("fade", 0.3, 0.01, 2)};
}

// The effect classes are local to this source file, so callers get them through these factories
// and see only an Instrument.
std::unique_ptr<Instrument> MakeRiser(const Params& params) {
    return std::make_unique<Riser>(params);
}
std::unique_ptr<Instrument> MakeSweep(const Params& params) {
    return std::make_unique<Sweep>(params);
}
std::unique_ptr<Instrument> MakeBleep(const Params& params) {
    return std::make_unique<Bleep>(params);
}
std::unique_ptr<Instrument> MakeTexture(const Params& params) {
    return std::make_unique<Texture>(params);
}

}  // namespace GlimmoSynth
