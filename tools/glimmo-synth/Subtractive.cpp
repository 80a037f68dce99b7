/*
 * Turns one note into stereo samples by subtractive synthesis and lists the settings that give six
 * parts their character. Render works in two stages: it first reduces the settings and the note to
 * constants, then runs a sample loop that mixes the oscillators, filters the mix, shapes it with
 * an envelope and adds it to the buffer. The rule functions share one table and differ only in its
 * defaults, so one class plays the six parts. Setting names are plain strings, so a name in the
 * table has to match the one Render asks for.
 */
#include "tools/glimmo-synth/Subtractive.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/glimmo-synth/Envelopes.h"
#include "tools/glimmo-synth/Filters.h"
#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/Random.h"

namespace GlimmoSynth {

namespace {

// Render tests the sample index against this, starting at index 0, so the filters are set before
// they process their first sample.
constexpr int FilterControlInterval = 8;  // samples between filter updates

// Any name without a branch of its own falls through to the sine, "sine" included, so a wave added
// to the rule table also needs a branch here.
Wave WaveNamed(const std::string& name) {
    if (name == "saw") {
        return Wave::Saw;
    }
    if (name == "square") {
        return Wave::Square;
    }
    if (name == "pulse") {
        return Wave::Pulse;
    }
    if (name == "triangle") {
        return Wave::Triangle;
    }
    return Wave::Sine;
}

// The filter of one channel: either kind behind one interface.
class VoiceFilter {
public:
    // The kind is fixed for the life of the object. Both filters exist as members, but Set and
    // Process reach only the chosen one, so the other keeps its initial state.
    explicit VoiceFilter(bool ladder) : _ladder(ladder) {}
    void Set(double cutoff, double resonance) {
        if (_ladder) {
            _four.Set(cutoff, resonance);
        } else {
            // The state-variable filter takes a Q rather than a 0 to 1 amount, so the setting is
            // mapped: 0 gives 0.707, a flat response without a peak, 0.2 gives 2.507 and 1 gives
            // 9.707.
            _two.Set(cutoff, 0.707 + resonance * 9.0);
        }
    }
    double Process(double x) { return _ladder ? _four.Process(x) : _two.Lowpass(x); }

private:
    bool _ladder;
    Ladder _four;
    Svf _two;
};

// Holds no state of its own between notes: Render is const and builds its oscillators, filters and
// envelopes afresh for each note, so a legato note only imitates a continuation.
class Subtractive final : public Instrument {
public:
    using Instrument::Instrument;

    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const Params& p = _params;
        const bool legato = note.Slide;
        const int unison = static_cast<int>(p.Get("unison"));
        const double detune = p.Get("detune");
        // A single oscillator sits in the middle, so spread is forced to 0. The sample loop relies
        // on this to skip the right filter.
        const double spread = unison > 1 ? p.Get("spread") : 0.0;
        const double sub = p.Get("sub");
        const double noiseLevel = p.Get("noise");
        const double drive = p.Get("drive");
        const double accent = note.Accent ? p.Get("accent") : 0.0;
        // Dividing by the root of the chord size keeps a chord about as loud as a single note:
        // four notes play at half gain each. An accent of 0.5 raises the level by a quarter, and a
        // chord size of 0 counts as 1.
        const double gain = VelocityGain(note.Velocity) * (1.0 + 0.5 * accent) /
                            std::sqrt(static_cast<double>(std::max(1, note.ChordSize)));

        // Legato notes carry on from the last one: a quick crossfade instead of an attack, and
        // the filter where the previous note's envelope had left it.
        Adsr amp(legato ? 0.003 : p.Get("attack"), p.Get("decay"), p.Get("sustain"),
                 p.Get("release"), note.Length);
        // Uses the same release as the amplitude envelope, so both let go over the same time once
        // the note's length is over.
        Adsr filterEnvelope(legato ? 0.003 : p.Get("filterAttack"), p.Get("filterDecay"),
                            p.Get("filterSustain"), p.Get("release"), note.Length);
        // Counted in octaves above the cutoff at full envelope. With envAmount 2, velocityToFilter
        // 0.3, velocity 0.5 and no accent this is 2 * (0.7 + 0.15) = 1.7 octaves. An accent of 0.5
        // adds one octave before the velocity scaling, and legato keeps only 15 percent of the
        // sweep.
        const double envelopeOctaves =
            (p.Get("envAmount") + 2.0 * accent) * (legato ? 0.15 : 1.0) *
            (1.0 - p.Get("velocityToFilter") + p.Get("velocityToFilter") * note.Velocity);
        // Cutoff follows pitch relative to middle C. At keyTrack 0.5 a note an octave above it
        // gets a factor of 1.414, so a cutoff of 800 becomes about 1131; at 0 the cutoff ignores
        // the pitch.
        const double keyTrack = std::pow(note.Frequency / 261.63, p.Get("keyTrack"));
        const double cutoff = p.Get("cutoff") * keyTrack;
        const double resonance = p.Get("resonance");

        const double glideTime = legato ? p.Get("slide") : p.Get("glide");
        // Without a glide time the start equals the target, which makes glideOctaves 0 and keeps
        // the loop from dividing by a zero glideTime.
        const double glideFrom = glideTime > 0 ? note.From : note.Frequency;
        const double vibrato = p.Get("vibrato");
        const double vibratoRate = p.Get("vibratoRate");
        const double vibratoDelay = p.Get("vibratoDelay");

        // One generator serves both the oscillators and the noise. The oscillators draw first, so
        // changing their number also changes the noise that follows for the same seed.
        Random random(note.Seed);
        std::vector<Oscillator> oscillators;
        std::vector<double> ratios, pans;
        const Wave wave = WaveNamed(p.GetWord("wave"));
        for (int v = 0; v < unison; ++v) {
            // Spreads the voices evenly from -1 to 1. Five voices get -1, -0.5, 0, 0.5 and 1,
            // which at a detune of 14 means -14, -7, 0, 7 and 14 cents. The single-voice case is
            // apart because it would divide by zero.
            double position = unison > 1 ? 2.0 * v / (unison - 1) - 1.0 : 0.0;
            oscillators.emplace_back(wave, random.Unit(), p.Get("width"));
            ratios.push_back(Semitones(position * detune / 100.0));
            pans.push_back(position * spread);
        }
        Oscillator subOscillator(Wave::Sine, 0.0);
        const bool ladder = p.Is("filter", "ladder");
        VoiceFilter left(ladder), right(ladder);

        const int64_t frames =
            out.Room(note.Start, note.Length + Adsr::ReleaseFrames(p.Get("release")));
        // Distance to the starting pitch in octaves: gliding from 220 to 440 Hz gives -1.
        const double glideOctaves = std::log2(glideFrom / note.Frequency);
        double frequency = note.Frequency;
        for (int64_t i = 0; i < frames; ++i) {
            // Advanced on each sample even though its value is used only on control steps; calling
            // it inside the branch would make the envelope run eight times too slow.
            double envelope = filterEnvelope.Next();
            // Pitch and filter move at a control rate: smooth to the ear, far cheaper.
            if (i % FilterControlInterval == 0) {
                double t = static_cast<double>(i) / SampleRate;
                double octaves = 0.0;
                if (glideOctaves != 0.0) {
                    // With a time constant of a third of glideTime, about 5 percent of the
                    // distance is left when glideTime has passed, so the pitch settles without a
                    // corner.
                    octaves = glideOctaves * std::exp(-t / (glideTime / 3.0));
                }
                if (vibrato > 0 && t > vibratoDelay) {
                    // Fades in over 0.3 seconds after the delay. The depth is in semitones, hence
                    // the division by 12 before it joins the octaves.
                    double depth = vibrato * std::min(1.0, (t - vibratoDelay) / 0.3);
                    octaves += depth * SinTurns(vibratoRate * t) / 12.0;
                }
                frequency = note.Frequency * std::exp2(octaves);
                double moved = cutoff * std::exp2(envelopeOctaves * envelope);
                left.Set(moved, resonance);
                right.Set(moved, resonance);
            }
            double l = 0.0, r = 0.0;
            for (size_t v = 0; v < oscillators.size(); ++v) {
                double value = oscillators[v].Next(frequency * ratios[v]);
                // Opposite weights keep the sum of both sides constant: pan 0 gives 1 and 1, pan
                // 0.6 gives 0.4 and 1.6.
                l += value * (1.0 - pans[v]);
                r += value * (1.0 + pans[v]);
            }
            // Detuned voices add up by power rather than amplitude, so the root of their number
            // evens out the loudness. Sub and noise join after this scaling and keep their level
            // whatever the unison.
            double norm = 1.0 / std::sqrt(static_cast<double>(unison));
            double common =
                sub * subOscillator.Next(frequency * 0.5) + noiseLevel * random.Bipolar();
            l = l * norm + common;
            r = r * norm + common;
            double level = amp.Next() * gain;
            double outL = left.Process(l * 0.5);
            // Without spread both channels carry the same signal, so the left result is reused and
            // the right filter is left alone.
            double outR = spread > 0 ? right.Process(r * 0.5) : outL;
            if (drive > 1.0) {
                // Dividing by drive keeps quiet signals near unity gain while peaks are bounded by
                // 1 / drive, 0.4 for a drive of 2.5. A drive of 1 bypasses the curve altogether.
                outL = std::tanh(drive * outL) / drive;
                outR = std::tanh(drive * outR) / drive;
            }
            out.Add(note.Start + i, outL * level, outR * level);
            // Tested after the sample is added, so the envelope's last value is still heard.
            if (amp.Done()) {
                break;
            }
        }
    }
};

// Every subtractive part has the same settings; `overrides` gives a part its own defaults.
ParamRules SubtractiveRules(DefaultOverrides overrides, const char* wave, const char* filter) {
    // Numbers read as default, lowest, highest. The lower bounds matter to Render: unison of at
    // least 1 keeps its root a valid divisor, and slide above 0 keeps legato glides from dividing
    // by zero.
    ParamRules rules = {
        Word("wave", wave, {"saw", "square", "pulse", "triangle", "sine"}),
        Word("filter", filter, {"ladder", "svf"}),
        Number("width", 0.5, 0.05, 0.95),
        Number("unison", 1, 1, 7),
        Number("detune", 0, 0, 100),
        Number("spread", 0.6, 0, 1),
        Number("sub", 0, 0, 1),
        Number("noise", 0, 0, 1),
        Number("cutoff", 800, 20, 20000),
        Number("resonance", 0.2, 0, 1),
        Number("envAmount", 2, 0, 8),
        Number("filterAttack", 0.002, 0.001, 4),
        Number("filterDecay", 0.6, 0.01, 16),
        Number("filterSustain", 0.2, 0, 1),
        Number("keyTrack", 0.5, 0, 1),
        Number("velocityToFilter", 0.3, 0, 1),
        Number("accent", 0.5, 0, 1),
        Number("attack", 0.004, 0.001, 4),
        Number("decay", 0.8, 0.01, 16),
        Number("sustain", 0.7, 0, 1),
        Number("release", 0.3, 0.01, 12),
        Number("glide", 0, 0, 1),
        Number("slide", 0.06, 0.005, 1),
        Number("vibrato", 0, 0, 2),
        Number("vibratoRate", 5.5, 0.1, 12),
        Number("vibratoDelay", 0.25, 0, 4),
        Number("drive", 1, 1, 10),
    };
    // Runs after the table is complete because it changes defaults in place. The wave and filter
    // words are not among the overrides; they arrive as arguments.
    OverrideDefaults(rules, overrides);
    return rules;
}

}  // namespace

// Unison stays at 1, so the bass is mono whatever its spread, and weight comes from the sine an
// octave below.
ParamRules BassRules() {
    return SubtractiveRules({{"cutoff", 300},
                             {"resonance", 0.25},
                             {"envAmount", 2.5},
                             {"filterDecay", 0.45},
                             {"sub", 0.5},
                             {"decay", 1.0},
                             {"sustain", 0.6},
                             {"release", 0.2},
                             {"keyTrack", 0.3}},
                            "saw", "ladder");
}
// With filterSustain 0 the filter falls all the way back to its base cutoff. At full velocity
// without accent, the envelope can lift 220 by four octaves to 3520, before key tracking.
ParamRules AcidBassRules() {
    return SubtractiveRules({{"cutoff", 220},
                             {"resonance", 0.82},
                             {"envAmount", 4.0},
                             {"filterDecay", 1.0},
                             {"filterSustain", 0.0},
                             {"accent", 0.8},
                             {"drive", 2.5},
                             {"decay", 1.2},
                             {"sustain", 0.8},
                             {"release", 0.08},
                             {"keyTrack", 0.2}},
                            "saw", "ladder");
}
// Two voices sit 8 cents either side of the note, and the shared spread of 0.6 applies since
// unison is above 1. The small glide makes plain notes slide too, not only legato ones.
ParamRules LeadRules() {
    return SubtractiveRules({{"cutoff", 1400},
                             {"resonance", 0.2},
                             {"envAmount", 1.5},
                             {"filterDecay", 1.0},
                             {"filterSustain", 0.4},
                             {"unison", 2},
                             {"detune", 8},
                             {"glide", 0.05},
                             {"vibrato", 0.15},
                             {"attack", 0.01},
                             {"decay", 1.2},
                             {"sustain", 0.75},
                             {"release", 0.5}},
                            "saw", "svf");
}
// Both sustains are 0, so a held note fades out by itself after its decay.
ParamRules ArpRules() {
    return SubtractiveRules({{"cutoff", 900},
                             {"resonance", 0.3},
                             {"envAmount", 3},
                             {"filterDecay", 0.3},
                             {"filterSustain", 0.0},
                             {"attack", 0.002},
                             {"decay", 0.4},
                             {"sustain", 0.0},
                             {"release", 0.25}},
                            "square", "svf");
}
// The amplitude and the filter open slowly, and the long release lets one chord overlap the next.
ParamRules PadRules() {
    return SubtractiveRules({{"unison", 5},
                             {"detune", 14},
                             {"spread", 0.8},
                             {"cutoff", 1100},
                             {"resonance", 0.1},
                             {"envAmount", 0.8},
                             {"filterAttack", 0.8},
                             {"filterDecay", 3.5},
                             {"filterSustain", 0.5},
                             {"keyTrack", 0.3},
                             {"attack", 0.5},
                             {"decay", 2.5},
                             {"sustain", 0.85},
                             {"release", 2.0}},
                            "saw", "svf");
}
// Three voices at -10, 0 and 10 cents; a sustain of 0 keeps the hits short even when the note is
// held.
ParamRules StabsRules() {
    return SubtractiveRules({{"unison", 3},
                             {"detune", 10},
                             {"cutoff", 700},
                             {"resonance", 0.3},
                             {"envAmount", 3},
                             {"filterDecay", 0.35},
                             {"filterSustain", 0.1},
                             {"attack", 0.003},
                             {"decay", 0.5},
                             {"sustain", 0.0},
                             {"release", 0.3}},
                            "saw", "svf");
}

// The six rule sets above all lead to this one class; the part's identity lies wholly in the
// params.
std::unique_ptr<Instrument> MakeSubtractive(const Params& params) {
    return std::make_unique<Subtractive>(params);
}

}  // namespace GlimmoSynth
