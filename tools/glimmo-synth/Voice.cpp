/*
 * Renders sung notes by sending a pulse or saw source, with noise for breath and consonants,
 * through a bank of five resonances. The syllable's text is parsed once per note into an onset, a
 * vowel and an optional second vowel. Every 32 samples those give a fresh set of formants and a
 * fresh pitch for each voice; between updates both are held while the sources, filters and
 * envelope run per sample. The syllable check uses the same parser as the renderer, and the three
 * rule sets are different defaults for one instrument.
 */
#include "tools/glimmo-synth/Voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/glimmo-synth/Envelopes.h"
#include "tools/glimmo-synth/Filters.h"
#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/Random.h"

namespace GlimmoSynth {

namespace {

constexpr int FormantCount = 5;
constexpr int VoiceControlInterval = 32;

// Index i in all three arrays describes the same resonance.
struct Formants {
    std::array<double, FormantCount> Frequency;
    std::array<double, FormantCount> Gain;   // dB
    std::array<double, FormantCount> Width;  // Hz
};

// The classic measured vowel formants of sung voices, by voice range.
struct VowelTable {
    Formants A, E, I, O, U;
};

// The rows fill the table by position, so they must stay in the order A, E, I, O, U, each as
// frequencies, gains, widths.
const VowelTable Soprano = {
    {{800, 1150, 2900, 3900, 4950}, {0, -6, -32, -20, -50}, {80, 90, 120, 130, 140}},
    {{350, 2000, 2800, 3600, 4950}, {0, -20, -15, -40, -56}, {60, 100, 120, 150, 200}},
    {{270, 2140, 2950, 3900, 4950}, {0, -12, -26, -26, -44}, {60, 90, 100, 120, 120}},
    {{450, 800, 2830, 3800, 4950}, {0, -11, -22, -22, -50}, {70, 80, 100, 130, 135}},
    {{325, 700, 2700, 3800, 4950}, {0, -16, -35, -40, -60}, {50, 60, 170, 180, 200}},
};
const VowelTable Alto = {
    {{800, 1150, 2800, 3500, 4950}, {0, -4, -20, -36, -60}, {80, 90, 120, 130, 140}},
    {{400, 1600, 2700, 3300, 4950}, {0, -24, -30, -35, -60}, {60, 80, 120, 150, 200}},
    {{350, 1700, 2700, 3700, 4950}, {0, -20, -30, -36, -60}, {50, 100, 120, 150, 200}},
    {{450, 800, 2830, 3500, 4950}, {0, -9, -16, -28, -55}, {70, 80, 100, 130, 135}},
    {{325, 700, 2530, 3500, 4950}, {0, -12, -30, -40, -64}, {50, 60, 170, 180, 200}},
};
const VowelTable Tenor = {
    {{650, 1080, 2650, 2900, 3250}, {0, -6, -7, -8, -22}, {80, 90, 120, 130, 140}},
    {{400, 1700, 2600, 3200, 3580}, {0, -14, -12, -14, -20}, {70, 80, 100, 120, 120}},
    {{290, 1870, 2800, 3250, 3540}, {0, -15, -18, -20, -30}, {40, 90, 100, 120, 120}},
    {{400, 800, 2600, 2800, 3000}, {0, -10, -12, -12, -26}, {40, 80, 100, 120, 120}},
    {{350, 600, 2700, 2900, 3300}, {0, -20, -17, -14, -26}, {40, 60, 100, 120, 120}},
};
const VowelTable BassVoice = {
    {{600, 1040, 2250, 2450, 2750}, {0, -7, -9, -9, -20}, {60, 70, 110, 120, 130}},
    {{400, 1620, 2400, 2800, 3100}, {0, -12, -9, -12, -18}, {40, 80, 100, 120, 120}},
    {{250, 1750, 2600, 3050, 3340}, {0, -30, -16, -22, -28}, {60, 90, 100, 120, 120}},
    {{400, 750, 2400, 2600, 2900}, {0, -11, -21, -20, -40}, {40, 80, 100, 120, 120}},
    {{350, 600, 2400, 2675, 2950}, {0, -20, -32, -28, -36}, {40, 80, 100, 120, 120}},
};

// Closed lips or tongue: one strong low resonance and little above it.
const Formants Nasal = {
    {270, 1000, 2200, 3300, 4000}, {0, -26, -34, -44, -60}, {60, 150, 200, 250, 300}};
// The "l" a syllable may start from.
const Formants Liquid = {
    {350, 1050, 2500, 3300, 4000}, {0, -12, -24, -34, -50}, {60, 100, 150, 200, 250}};

// "alto" has no test of its own: it is the fallback, along with any word not matched above.
const VowelTable& TableFor(const std::string& range) {
    if (range == "soprano") {
        return Soprano;
    }
    if (range == "tenor") {
        return Tenor;
    }
    if (range == "bass") {
        return BassVoice;
    }
    return Alto;
}

// The letters handled here must match those IsVowel accepts, because FormantsAt dereferences the
// result without a null check. The nasals share one shape whatever the range.
const Formants* VowelOf(const VowelTable& table, char vowel) {
    switch (vowel) {
        case 'a':
            return &table.A;
        case 'e':
            return &table.E;
        case 'i':
            return &table.I;
        case 'o':
            return &table.O;
        case 'u':
            return &table.U;
        case 'm':
        case 'n':
            return &Nasal;
        default:
            return nullptr;
    }
}

Formants Blend(const Formants& a, const Formants& b, double x) {
    Formants out{};
    for (int i = 0; i < FormantCount; ++i) {
        // Frequencies move by equal ratios, as pitch is heard: halfway from 400 to 1600 Hz is 800,
        // not 1000. Gains are already in decibels, so a straight line does for them.
        out.Frequency[i] = a.Frequency[i] * std::pow(b.Frequency[i] / a.Frequency[i], x);
        out.Gain[i] = a.Gain[i] + (b.Gain[i] - a.Gain[i]) * x;
        out.Width[i] = a.Width[i] + (b.Width[i] - a.Width[i]) * x;
    }
    return out;
}

// A syllable taken apart: where the mouth starts, the vowel, where it ends, and the onset noise.
struct Syllable {
    char Onset = 0;  // y w m n l h d b t k, or none
    char Vowel = 'a';
    char Second = 0;  // the vowel glided to over the note, or none
};

bool IsOnset(char c) {
    return std::string_view("ywmnlhdbtk").find(c) != std::string_view::npos;
}
bool IsVowel(char c) {
    // Counting m and n as vowels lets a syllable be held on, or close to, a hum, as in "hm" or
    // "am".
    return std::string_view("aeioumn").find(c) != std::string_view::npos;
}

// Even when this returns false the syllable holds a vowel that VowelOf knows, either the default
// 'a' or one already read. Render depends on that, since it does not look at the result. Empty
// text succeeds and leaves the defaults.
bool ParseSyllable(std::string_view text, Syllable& syllable) {
    syllable = Syllable();
    if (text.empty()) {
        return true;
    }
    // "mm" needs this branch: the general path would read it as an onset m on a vowel m, and the
    // hum would get the onset's softened start.
    if (text == "m" || text == "n" || text == "mm") {
        syllable.Vowel = text[0];
        return true;
    }
    size_t at = 0;
    // A letter is an onset only if a vowel follows. "hei" gives onset h, vowel e, second vowel i;
    // "ai" has no onset and starts at its vowel.
    if (text.size() > 1 && IsOnset(text[0]) && IsVowel(text[1])) {
        syllable.Onset = text[0];
        at = 1;
    }
    if (at >= text.size() || !IsVowel(text[at])) {
        return false;
    }
    syllable.Vowel = text[at++];
    if (at < text.size()) {
        if (!IsVowel(text[at])) {
            return false;
        }
        syllable.Second = text[at++];
    }
    // Leftover letters fail the parse: "heia" has a third vowel with nowhere to go.
    return at == text.size();
}

// The formants at `t` seconds into a note of `length` seconds.
Formants FormantsAt(const VowelTable& table, const Syllable& syllable, double t, double length) {
    const Formants& vowel = *VowelOf(table, syllable.Vowel);
    Formants now = vowel;
    const Formants* onset = nullptr;
    double onsetTime = 0.0;
    // Only y, w, m, n and l start from another mouth shape. The onsets h, d, b, t and k are made
    // from noise in Render, so they leave the formants alone.
    switch (syllable.Onset) {
        case 'y':
            onset = &table.I;
            onsetTime = 0.06;
            break;
        case 'w':
            onset = &table.U;
            onsetTime = 0.07;
            break;
        case 'm':
        case 'n':
            onset = &Nasal;
            onsetTime = 0.07;
            break;
        case 'l':
            onset = &Liquid;
            onsetTime = 0.05;
            break;
        default:
            break;
    }
    if (onset && t < onsetTime) {
        double x = t / onsetTime;
        // The cubic eases in and out, with no sudden change of speed at either end: a quarter of
        // the way through the time, the blend is only about 0.16.
        now = Blend(*onset, vowel, x * x * (3.0 - 2.0 * x));
    }
    if (syllable.Second) {
        // The glide waits for the onset to finish, then by default runs from 45% to 85% of the
        // note: 0.45 s to 0.85 s in a one-second note. The 50 ms floor stops very short notes from
        // jumping. Capping x at 1 holds the second vowel through the release, where t runs past
        // the length.
        double from = std::max(onsetTime, length * 0.45);
        if (t > from) {
            double x = std::min(1.0, (t - from) / std::max(0.05, length * 0.4));
            now = Blend(now, *VowelOf(table, syllable.Second), x * x * (3.0 - 2.0 * x));
        }
    }
    return now;
}

// The glottal flow's derivative (a Rosenberg pulse, differentiated): bright at the closure, soft
// in between, as a voice is.
class Glottis {
public:
    explicit Glottis(double phase) : _phase(phase) {}

    // One cycle of flow rises smoothly from 0 to 1 over 40% of the period, falls back to 0 over
    // the next 16% and stays shut for the rest. The fall ends at its steepest, and that abrupt
    // stop supplies the high harmonics.
    double Next(double frequency) {
        double dt = frequency / SampleRate;
        _phase += dt;
        _phase -= std::floor(_phase);
        double flow;
        constexpr double Opening = 0.4, Closing = 0.16;
        if (_phase < Opening) {
            flow = 0.5 * (1.0 - CosTurns(0.5 * _phase / Opening));
        } else if (_phase < Opening + Closing) {
            flow = CosTurns(0.25 * (_phase - Opening) / Closing);
        } else {
            flow = 0.0;
        }
        // The slope is taken per cycle rather than per second, so the pulse keeps about the same
        // level at any pitch. Its steepest point is near -9.8, which the final 0.08 brings to
        // about -0.79. The floor on dt avoids dividing by zero at zero frequency.
        double derivative = (flow - _previous) / std::max(dt, 1e-6);
        _previous = flow;
        return derivative * 0.08;
    }

    // Tells Render how much breath to let through: full while air flows, a fifth while shut. The
    // 0.56 is Opening + Closing from Next and must change with them.
    double Open() const { return _phase < 0.56 ? 1.0 : 0.2; }

private:
    double _phase;
    double _previous = 0.0;
};

// Five band-passes side by side, each fed the same input and summed by its own gain. The gains
// start at zero, so the bank is silent until the first Set.
class FormantBank {
public:
    void Set(const Formants& formants, double shift) {
        for (int i = 0; i < FormantCount; ++i) {
            double f = formants.Frequency[i] * shift;
            // Centre over width is the filter's Q, so 800 Hz with a width of 80 gives 10. The
            // shift scales the centre but not the width, which keeps each band equally wide in Hz.
            _filters[i].Set(f, f / formants.Width[i]);
            _gains[i] = DbToGain(formants.Gain[i]);
        }
    }
    double Process(double x) {
        double sum = 0.0;
        for (int i = 0; i < FormantCount; ++i) {
            sum += _gains[i] * _filters[i].Bandpass(x);
        }
        return sum;
    }

private:
    std::array<Svf, FormantCount> _filters;
    std::array<double, FormantCount> _gains{};
};

// Everything that changes during a note is local to Render, so notes share only the read-only
// parameters, and each one is added to the output.
class Voice final : public Instrument {
public:
    using Instrument::Instrument;

    void Render(const NoteEvent& note, StereoBuffer& out) const override {
        const Params& p = _params;
        Syllable syllable;
        ParseSyllable(note.Syllable.empty() ? p.GetWord("vowel") : note.Syllable, syllable);
        const VowelTable& table = TableFor(p.GetWord("range"));
        const bool buzz = p.Is("source", "buzz");
        const int voices = static_cast<int>(p.Get("voices"));
        const double detune = p.Get("detune");
        // A lone voice sits in the centre, which also lets the right channel reuse the left one's
        // result below.
        const double spread = voices > 1 ? p.Get("spread") : 0.0;
        const double vibrato = p.Get("vibrato");
        const double vibratoRate = p.Get("vibratoRate");
        const double vibratoDelay = p.Get("vibratoDelay");
        const double breath = p.Get("breath");
        const double shift = Semitones(p.Get("formantShift"));
        const double ring = p.Get("ring");
        const double glide = p.Get("glide");
        const double length = static_cast<double>(note.Length) / SampleRate;
        // Dividing by the square root of the chord size keeps chords from growing too loud: each
        // note of four plays at half gain.
        const double gain = VelocityGain(note.Velocity) /
                            std::sqrt(static_cast<double>(std::max(1, note.ChordSize)));
        // A slid note continues from another, so it skips the configured attack for a quick 10 ms
        // one.
        const double attack = note.Slide ? 0.01 : p.Get("attack");
        Adsr amp(attack, p.Get("decay"), p.Get("sustain"), p.Get("release"), note.Length);

        Random random(note.Seed);
        std::vector<Glottis> sources;
        std::vector<Oscillator> buzzes;
        std::vector<double> ratios, pans, vibratoPhases, drifts;
        for (int v = 0; v < voices; ++v) {
            // Voices are laid out evenly from -1 to 1, so three sit at -1, 0 and 1. The same
            // position sets detune and pan, which puts the lowest voices mostly on the left.
            double position = voices > 1 ? 2.0 * v / (voices - 1) - 1.0 : 0.0;
            sources.emplace_back(random.Unit());
            // Both kinds of source draw a starting phase though only one is heard, so switching
            // the source parameter leaves the later random draws, such as detune and drift,
            // unchanged.
            buzzes.emplace_back(Wave::Saw, random.Unit());
            // Detune is in cents, hence the division by 100 to reach semitones. The random share
            // keeps the voices from being evenly spaced, and applies to a single voice too.
            ratios.push_back(Semitones((position + 0.3 * random.Bipolar()) * detune / 100.0));
            pans.push_back(position * spread);
            vibratoPhases.push_back(random.Unit());
            drifts.push_back(random.Unit() * 10.0);
        }
        // Filters carry state from sample to sample, so each channel needs its own bank.
        FormantBank left, right;
        Svf breathFilter;
        breathFilter.Set(2500.0, 0.6);
        Svf burstFilter;
        burstFilter.Set(syllable.Onset == 'b' || syllable.Onset == 'd' ? 1500.0 : 4000.0, 1.0);
        const bool plosive = syllable.Onset == 'd' || syllable.Onset == 'b' ||
                             syllable.Onset == 't' || syllable.Onset == 'k';
        const int64_t frames =
            out.Room(note.Start, note.Length + Adsr::ReleaseFrames(p.Get("release")));
        // The distance to slide, in octaves: coming from 220 Hz to 440 Hz gives -1. A glide of
        // zero leaves this at 0, which also skips the division by glide in the loop.
        const double glideOctaves = glide > 0 ? std::log2(note.From / note.Frequency) : 0.0;
        std::vector<double> pitches(static_cast<size_t>(voices), note.Frequency);
        for (int64_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / SampleRate;
            // The mouth and the pitch move at a control rate.
            if (i % VoiceControlInterval == 0) {
                Formants now = FormantsAt(table, syllable, t, length);
                left.Set(now, shift);
                right.Set(now, shift);
                // The time constant is a third of the glide, so about 5% of the distance remains
                // when the glide time is up.
                double octaves =
                    glideOctaves != 0.0 ? glideOctaves * std::exp(-t / (glide / 3.0)) : 0.0;
                // Vibrato waits out its delay, then deepens over 0.4 s; with a delay of 0.2 s it
                // is full at 0.6 s.
                double vibratoDepth =
                    t > vibratoDelay ? vibrato * std::min(1.0, (t - vibratoDelay) / 0.4) : 0.0;
                for (int v = 0; v < voices; ++v) {
                    // A slow wander of pitch keeps a held choir from sounding like one machine.
                    double wander = vibrato > 0 ? 0.08 * SinTurns(0.37 * t + drifts[v]) +
                                                      0.05 * SinTurns(0.91 * t + 2.0 * drifts[v])
                                                : 0.0;
                    double bend = vibratoDepth * SinTurns(vibratoRate * t + vibratoPhases[v]);
                    // Glide is in octaves, while bend and wander are in semitones, hence the
                    // division by 12. With vibrato at zero the wander is off too, and the pitch
                    // holds steady after any glide.
                    pitches[static_cast<size_t>(v)] =
                        note.Frequency * ratios[v] * std::exp2(octaves + (bend + wander) / 12.0);
                }
            }
            double l = 0.0, r = 0.0, open = 0.0;
            for (int v = 0; v < voices; ++v) {
                double f = pitches[static_cast<size_t>(v)];
                double value = buzz ? 0.35 * buzzes[v].Next(f) : sources[v].Next(f);
                open += sources[v].Open();
                l += value * (1.0 - pans[v]);
                r += value * (1.0 + pans[v]);
            }
            // Voices out of step add up roughly as the square root of their number, so this keeps
            // a choir near the level of one voice.
            double norm = 1.0 / std::sqrt(static_cast<double>(voices));
            // Breath follows the average opening of the voices, so with the glottal source the
            // noise pulses with the pitch.
            double air = breathFilter.Bandpass(random.Bipolar()) * breath * open / voices;
            double onsetAir = 0.0;
            // The h is noise that fades over 80 ms while the voice rises over the first 60 ms, so
            // the two overlap. It passes through the formants and takes the vowel's colour.
            if (syllable.Onset == 'h' && t < 0.08) {
                onsetAir = random.Bipolar() * (1.0 - t / 0.08) * 0.6;
            }
            double voicing = 1.0;
            if (syllable.Onset == 'h') {
                voicing = std::min(1.0, t / 0.06);
            }
            if (syllable.Onset == 'm' || syllable.Onset == 'n') {
                // A nasal onset holds the voice at 0.45 for 60 ms, then opens it to full by about
                // 77 ms, close to when the formants reach the vowel at 70 ms.
                voicing = t < 0.06 ? 0.45 : std::min(1.0, 0.45 + (t - 0.06) / 0.03);
            }
            double burst = 0.0;
            if (plosive && t < 0.012) {
                // The 12 ms burst has its own filter and is added after the formant banks, so the
                // vowel does not colour it.
                burst = burstFilter.Bandpass(random.Bipolar()) * (1.0 - t / 0.012) * 0.5;
            }
            double excitationL = (l * norm * voicing + air + onsetAir);
            double excitationR = (r * norm * voicing + air + onsetAir);
            double outL = left.Process(excitationL) + burst;
            // With no spread both channels have the same input, so the second bank need not run.
            double outR = spread > 0 ? right.Process(excitationR) + burst : outL;
            if (ring > 0) {
                // Multiplying by a sine replaces each partial with two, its frequency plus and
                // minus the ring frequency: 200 Hz with a ring of 50 becomes 150 and 250.
                double carrier = SinTurns(ring * t);
                outL *= carrier;
                outR *= carrier;
            }
            double level = amp.Next() * gain;
            out.Add(note.Start + i, outL * level, outR * level);
            if (amp.Done()) {
                break;
            }
        }
    }
};

// Range and source are passed apart from the overrides, which the presets here use for numbers
// only.
ParamRules VoiceRules(DefaultOverrides overrides, const char* range, const char* source) {
    ParamRules rules = {
        Word("range", range, {"soprano", "alto", "tenor", "bass"}),
        Word("source", source, {"glottal", "buzz"}),
        Word("vowel", "a", {"a", "e", "i", "o", "u", "m", "n"}),
        Number("voices", 1, 1, 8),
        Number("detune", 10, 0, 60),
        Number("spread", 0.7, 0, 1),
        Number("vibrato", 0.25, 0, 2),
        Number("vibratoRate", 5.2, 0.1, 10),
        Number("vibratoDelay", 0.2, 0, 4),
        Number("breath", 0.15, 0, 2),
        Number("formantShift", 0, -12, 12),
        Number("ring", 0, 0, 2000),
        Number("glide", 0.04, 0, 1),
        Number("attack", 0.05, 0.002, 4),
        Number("decay", 1.0, 0.01, 16),
        Number("sustain", 0.85, 0, 1),
        Number("release", 0.5, 0.01, 12),
    };
    OverrideDefaults(rules, overrides);
    return rules;
}

}  // namespace

// An empty syllable passes, and Render then sings the "vowel" parameter instead.
std::string CheckSyllable(std::string_view syllable) {
    Syllable parsed;
    if (!ParseSyllable(syllable, parsed)) {
        return "cannot sing '" + std::string(syllable) +
               "' (an onset of y w m n l h d b t k, a vowel of a e i o u, and maybe a second "
               "vowel; or m or n alone)";
    }
    return {};
}

ParamRules HumRules() {
    ParamRules rules =
        VoiceRules({{"vibrato", 0.12}, {"attack", 0.12}, {"release", 1.0}, {"breath", 0.05}},
                   "alto", "glottal");
    // The default vowel is a word, so it is changed here after the numeric overrides are in.
    for (ParamRule& rule : rules) {
        if (rule.Name == "vowel") {
            rule.DefaultWord = "m";
        }
    }
    return rules;
}
ParamRules ChantRules() {
    return VoiceRules({{"voices", 3}, {"attack", 0.02}, {"decay", 0.6}, {"sustain", 0.7}}, "alto",
                      "glottal");
}
// Zero vibrato also stops the slow pitch wander, which leaves the saw source level and
// machine-like.
ParamRules VowelRules() {
    return VoiceRules({{"vibrato", 0.0}, {"breath", 0.0}, {"glide", 0.03}, {"attack", 0.01}},
                      "tenor", "buzz");
}

std::unique_ptr<Instrument> MakeVoice(const Params& params) {
    return std::make_unique<Voice>(params);
}

}  // namespace GlimmoSynth
