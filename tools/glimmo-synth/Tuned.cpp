/*
 * Synthesises four pitched instruments, each from its own model: frequency modulation for keys and
 * bells, decaying sine modes for the marimba and a noise-fed delay line for the pluck. Each Render
 * derives its constants from the settings and the note, asks the buffer for room and adds its
 * samples one by one. Nothing carries over from one note to the next. The rule functions at the
 * end name the settings that the Render methods look up by string, so both sides have to change
 * together.
 */
#include "tools/glimmo-synth/Tuned.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/glimmo-synth/Envelopes.h"
#include "tools/glimmo-synth/Filters.h"
#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/Random.h"

namespace GlimmoSynth {

namespace {

// Notes of a chord share the loudness by power: four notes get half the gain each. A chord size of
// 0 counts as 1, which avoids dividing by zero.
double ChordGain(const NoteEvent& note) {
    return VelocityGain(note.Velocity) /
           std::sqrt(static_cast<double>(std::max(1, note.ChordSize)));
}

// ---- Keys: a two-operator electric piano, a tine on top and a slow tremolo across the stereo --

class Keys final : public Instrument {
public:
    using Instrument::Instrument;

    // Two slightly detuned carriers share one modulator, whose depth has its own decay, so a note
    // starts bright and mellows while the amplitude envelope runs on.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const Params& p = _params;
        const double f = note.Frequency;
        const double ratio = p.Get("ratio");
        // Brighter when struck harder, and a little less bright up the keyboard.
        const double index =
            p.Get("index") * (0.5 + 0.5 * note.Velocity) * std::pow(261.63 / f, 0.3);
        const double tine = p.Get("tine") * note.Velocity;
        const double tremolo = p.Get("tremolo");
        const double tremoloRate = p.Get("tremoloRate");
        // Detune is in cents: 4 makes the second carrier about 1.0023 times the first, a slow
        // beating.
        const double chorus = Semitones(p.Get("detune") / 100.0);
        const double gain = ChordGain(note);
        Adsr amp(p.Get("attack"), p.Get("decay"), p.Get("sustain"), p.Get("release"), note.Length);
        Decay modulation(p.Get("indexDecay"), 0.0005), tineEnvelope(0.2, 0.0005);
        Random random(note.Seed);
        // Random starting phases keep the two carriers from beginning each note with the same
        // interference.
        double carrier1 = random.Unit(), carrier2 = random.Unit(), modulator = 0.0, tinePhase = 0.0;
        // The phase comes from the note's place in the loop rather than its own start, so
        // overlapping notes sway together. LoopFrames must not be 0.
        double tremoloPhase =
            static_cast<double>(note.Start % note.LoopFrames) * tremoloRate / SampleRate;
        Svf warmth;
        warmth.Set(p.Get("tone"), 0.6);
        const int64_t frames =
            out.Room(note.Start, note.Length + Adsr::ReleaseFrames(p.Get("release")));
        double sway = 0.0;
        // Zero frames when the tine is off, which skips its oscillator and envelope entirely.
        const int64_t tineFrames = tine > 0 ? Decay::Frames(0.2) : 0;
        for (int64_t i = 0; i < frames; ++i) {
            modulator += f * ratio / SampleRate;
            carrier1 += f / SampleRate;
            carrier2 += f * chorus / SampleRate;
            // The index is in radians but SinTurns counts in turns, hence the division: an index
            // of 1.6 moves the phase by at most about 0.25 turns.
            double fm = index / TwoPi * modulation.Next() * SinTurns(modulator);
            double value = 0.5 * (SinTurns(carrier1 + fm) + SinTurns(carrier2 + fm));
            // The tine is gone within a third of a second.
            if (i < tineFrames) {
                tinePhase += f * 14.0 / SampleRate;
                value += tine * 0.2 * SinTurns(tinePhase) * tineEnvelope.Next();
            }
            value = warmth.Lowpass(value);
            double level = amp.Next() * gain;
            // The tremolo is slow enough to update every 32 samples; index 0 sets it for the first
            // one.
            if (i % 32 == 0) {
                sway = tremolo *
                       SinTurns(tremoloPhase + tremoloRate * static_cast<double>(i) / SampleRate);
            }
            // What one side loses the other gains, so the sum of both channels stays steady.
            out.Add(note.Start + i, value * level * (1.0 - sway), value * level * (1.0 + sway));
            if (amp.Done()) {
                break;
            }
        }
    }
};

// ---- Marimba: a bar's tuned modes (1 : 3.9 : 9.2), the upper ones dying first, and the mallet ---

class Marimba final : public Instrument {
public:
    using Instrument::Instrument;

    // The length comes from the decay alone: a struck bar rings on regardless of when the note is
    // released.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const double f = note.Frequency;
        // Velocity scales hardness from 60 to 100 percent, and hardness feeds both the upper modes
        // and the mallet noise, so soft strokes are rounder as well as quieter.
        const double hardness = _params.Get("hardness") * (0.6 + 0.4 * note.Velocity);
        // Low bars ring longer than high ones.
        const double decay = _params.Get("decay") * std::pow(440.0 / f, 0.4);
        const double gain = ChordGain(note);
        // The upper modes last 28 and 10 percent of the fundamental's decay. The top one grows
        // with the square of hardness: at 0.6 the levels are 0.27 and 0.072.
        DampedSine modes[3] = {DampedSine(f, decay, 1.0),
                               DampedSine(f * 3.93, decay * 0.28, 0.45 * hardness),
                               DampedSine(f * 9.2, decay * 0.1, 0.2 * hardness * hardness)};
        Random noise(note.Seed);
        Svf mallet;
        // The noise is centred at six times the pitch, held at 8000 for notes above about 1333 Hz.
        mallet.Set(std::min(8000.0, f * 6.0), 0.8);
        Decay tick(0.012, 0.0002);
        const int64_t frames = out.Room(note.Start, Decay::Frames(decay));
        for (int64_t i = 0; i < frames; ++i) {
            double value = modes[0].Next() + modes[1].Next() + modes[2].Next();
            value += 0.15 * hardness * mallet.Bandpass(noise.Bipolar()) * tick.Next();
            out.Add(note.Start + i, value * gain, value * gain);
        }
    }
};

// ---- Bells: an inharmonic FM pair and a second, slightly detuned one for the shimmer ----------

class Bells final : public Instrument {
public:
    using Instrument::Instrument;

    // The two FM pairs start from fixed phases and use no random source, so equal notes come out
    // equal.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const Params& p = _params;
        const double f = note.Frequency;
        const double ratio = p.Get("ratio");
        const double index = p.Get("index") * (0.5 + 0.5 * note.Velocity);
        const double decay = p.Get("decay") * std::pow(523.25 / f, 0.3);
        // In cents, and applied to both carrier and modulator of the second pair, so that pair
        // keeps the same ratio and hence the same timbre.
        const double shimmer = Semitones(p.Get("shimmer") / 100.0);
        const double partial = p.Get("partial");
        const double gain = ChordGain(note);
        Decay amp(decay, p.Get("attack")), modulation(p.Get("indexDecay"), 0.0005);
        DampedSine upper(f * 2.76, decay * 0.3, partial);
        // The second carrier starts a quarter turn ahead, so the pairs do not begin in step.
        double c1 = 0.0, c2 = 0.25, m1 = 0.0, m2 = 0.0;
        // A note held shorter than its ring is damped once its gate closes.
        const double damp = p.Get("damp");
        // With damp at 0 the limit is beyond any reachable index, so the bell rings out in full.
        const int64_t dampFrom = damp > 0 ? note.Length : INT64_MAX;
        const double dampCoefficient = T60Coefficient(1.5);
        double damping = 1.0;
        const int64_t frames = out.Room(note.Start, Decay::Frames(decay));
        for (int64_t i = 0; i < frames; ++i) {
            m1 += f * ratio / SampleRate;
            m2 += f * shimmer * ratio / SampleRate;
            c1 += f / SampleRate;
            c2 += f * shimmer / SampleRate;
            double depth = index * modulation.Next();
            double a = SinTurns(c1 + depth / TwoPi * SinTurns(m1));
            double b = SinTurns(c2 + depth / TwoPi * SinTurns(m2));
            double ring = upper.Next();
            if (i >= dampFrom) {
                // Scales the loss per sample: damp 1 multiplies by dampCoefficient itself, while
                // 0.5 loses half as much each time and so fades about half as fast.
                damping *= 1.0 - damp * (1.0 - dampCoefficient);
            }
            double level = amp.Next() * gain * damping;
            // Each pair leans to one side at 0.7 against 0.3, which widens the shimmer; the upper
            // partial stays in the centre.
            out.Add(note.Start + i, (0.7 * a + 0.3 * b + ring) * level,
                    (0.3 * a + 0.7 * b + ring) * level);
            // At 1e-4 the damping alone is 80 dB down, so the rest of the ring is skipped.
            if (damping < 1e-4) {
                break;
            }
        }
    }
};

// ---- Pluck: a burst of noise circulating in a tuned delay line, softened on every pass ---------

class String {
public:
    String(double frequency, double decay, double brightness, uint64_t seed, double velocity,
           double pick)
        : _random(seed) {
        // The loop's averaging filter delays by `_smoothing` samples; a first-order all-pass
        // tunes the remaining fraction.
        _smoothing = 0.5 - 0.45 * brightness;
        double period = SampleRate / frequency - _smoothing;
        // Subtracting 0.5 before rounding down leaves a fraction from 0.5 up to 1.5, a range the
        // all-pass handles well. For a cycle of 100.3 samples and brightness 0.6, smoothing is
        // 0.23, period 100.07, length 99 and fraction 1.07, giving a coefficient of about -0.034.
        int length = std::max(2, static_cast<int>(std::floor(period - 0.5)));
        double fraction = period - length;
        _allpass = (1.0 - fraction) / (1.0 + fraction);
        _line.assign(static_cast<size_t>(length), 0.0f);
        // The loop runs frequency * decay times in the decay time and must lose 60 dB by then. At
        // 220 Hz and 2 seconds that is 440 passes and a factor of about 0.984.
        _loss = std::pow(10.0, -3.0 / (frequency * decay));
        // The excitation: noise, darker for soft plucks, with the pick's position notched out.
        OnePole tone1, tone2;
        tone1.SetLowpass(frequency * (1.5 + 8.0 * brightness * velocity));
        tone2.SetLowpass(frequency * (1.5 + 8.0 * brightness * velocity));
        std::vector<double> burst(_line.size());
        for (double& x : burst) {
            x = tone2.Lowpass(tone1.Lowpass(_random.Bipolar()));
        }
        // Subtracting a copy delayed by this many samples makes the notches. A pick of 0.2 on a
        // line of 100 gives a delay of 20; a delay of 0 leaves the burst as it is.
        const size_t notch = static_cast<size_t>(pick * static_cast<double>(burst.size()));
        std::vector<double> picked(burst.size());
        double mean = 0.0;
        for (size_t i = 0; i < burst.size(); ++i) {
            picked[i] = burst[i] - (notch > 0 && i >= notch ? burst[i - notch] : 0.0);
            mean += picked[i];
        }
        // No offset may circulate in the string.
        mean /= static_cast<double>(picked.size());
        for (size_t i = 0; i < picked.size(); ++i) {
            _line[i] = static_cast<float>(picked[i] - mean);
        }
    }

    // Changes only how fast the string fades. The line and filter states stay, so the sound
    // carries on without a jump.
    void SetLoss(double frequency, double decay) {
        _loss = std::pow(10.0, -3.0 / (frequency * decay));
    }

    double Next() {
        double out = _line[_position];
        double smoothed = (1.0 - _smoothing) * out + _smoothing * _previous;
        _previous = out;
        // Uses the previous input and output, so both must be stored after this line and not
        // before.
        double tuned = _allpass * (smoothed - _allpassOut) + _allpassIn;
        _allpassIn = smoothed;
        _allpassOut = tuned;
        // Overwrites the slot just read, which comes round again after one full trip of the line;
        // the pitch depends on this.
        _line[_position] = static_cast<float>(tuned * _loss);
        if (++_position == _line.size()) {
            _position = 0;
        }
        return out;
    }

private:
    Random _random;
    std::vector<float> _line;
    size_t _position = 0;
    double _smoothing = 0.5;
    double _allpass = 0.0;
    double _allpassIn = 0.0, _allpassOut = 0.0;
    double _previous = 0.0;
    double _loss = 0.99;
};

class Pluck final : public Instrument {
public:
    using Instrument::Instrument;

    // Each channel has its own string with its own noise and a small detune, which gives the
    // width; the body resonance is common to both.
    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const Params& p = _params;
        const double f = note.Frequency;
        // Low strings ring longer: at 55 Hz the decay setting is doubled, at 880 Hz it is halved.
        const double decay = p.Get("decay") * std::pow(220.0 / f, 0.5);
        const double release = p.Get("release");
        const double detune = Semitones(p.Get("detune") / 100.0);
        const double brightness = p.Get("brightness");
        const double gain = ChordGain(note) * 2.0;
        String left(f, decay, brightness, note.Seed, note.Velocity, p.Get("pick"));
        String right(f * detune, decay, brightness, MixSeed(note.Seed, 7), note.Velocity,
                     p.Get("pick"));
        Svf body;
        body.Set(p.Get("body"), 0.9);
        const double bodyLevel = p.Get("bodyLevel");
        // Stops at whichever comes first, the end of the release or the string's natural decay.
        const int64_t ring = std::min(note.Length + Decay::Frames(release), Decay::Frames(decay));
        const int64_t frames = out.Room(note.Start, ring);
        // The string starts mid-swing; a millisecond and a half of fade keeps that edge from
        // clicking all the way up the spectrum.
        const double pickFrames = 0.0015 * SampleRate;
        for (int64_t i = 0; i < frames; ++i) {
            // Happens once, at the end of the held part, and not at all if the string has died
            // away before that.
            if (i == note.Length) {
                left.SetLoss(f, release);
                right.SetLoss(f, release);
            }
            const double onset = std::min(1.0, static_cast<double>(i) / pickFrames);
            double l = left.Next() * onset;
            double r = right.Next() * onset;
            // Fed with the middle of both strings and added equally to each side, so it
            // strengthens the centre.
            double warm = bodyLevel * body.Bandpass(0.5 * (l + r));
            out.Add(note.Start + i, gain * (l + warm), gain * (r + warm));
        }
    }
};

}  // namespace

// Each entry is a default followed by its lowest and highest value.
ParamRules KeysRules() {
    return {Number("ratio", 1.0, 0.25, 8),       Number("index", 1.6, 0, 10),
            Number("indexDecay", 1.2, 0.02, 12), Number("tine", 0.4, 0, 2),
            Number("attack", 0.003, 0.001, 2),   Number("decay", 3.0, 0.05, 16),
            Number("sustain", 0.3, 0, 1),        Number("release", 0.8, 0.01, 8),
            Number("tremolo", 0.25, 0, 1),       Number("tremoloRate", 4.0, 0.1, 12),
            Number("detune", 4, 0, 50),          Number("tone", 5000, 300, 20000)};
}
ParamRules MarimbaRules() {
    return {Number("decay", 1.3, 0.05, 8), Number("hardness", 0.6, 0, 1)};
}
// Damp defaults to 0, so bells ring past the end of their note unless a recipe asks otherwise.
ParamRules BellsRules() {
    return {Number("ratio", 3.5, 0.25, 16),      Number("index", 2.5, 0, 12),
            Number("indexDecay", 1.2, 0.02, 12), Number("decay", 4.0, 0.05, 16),
            Number("attack", 0.002, 0.0005, 1),  Number("shimmer", 3, 0, 50),
            Number("partial", 0.25, 0, 1),       Number("damp", 0, 0, 1)};
}
// Decay and release stay above 0 because String divides by them. Pick ends at 0.5, so the notch
// delay is at most half the line.
ParamRules PluckRules() {
    return {Number("decay", 2.0, 0.05, 12),  Number("release", 0.5, 0.01, 6),
            Number("brightness", 0.6, 0, 1), Number("pick", 0.2, 0, 0.5),
            Number("detune", 3, 0, 50),      Number("body", 250, 50, 4000),
            Number("bodyLevel", 0.3, 0, 2)};
}

// Keys looks its settings up by name, so the params are expected to follow KeysRules; the other
// three makers pair with their rules likewise.
std::unique_ptr<Instrument> MakeKeys(const Params& params) {
    return std::make_unique<Keys>(params);
}
std::unique_ptr<Instrument> MakeMarimba(const Params& params) {
    return std::make_unique<Marimba>(params);
}
std::unique_ptr<Instrument> MakeBells(const Params& params) {
    return std::make_unique<Bells>(params);
}
std::unique_ptr<Instrument> MakePluck(const Params& params) {
    return std::make_unique<Pluck>(params);
}

}  // namespace GlimmoSynth
