/*
 * Turns a part's step pattern into timed, pitched notes for one pass of the loop. Arrange splits
 * the pattern into hits, places each on the frame grid with swing and humanising, and gives it
 * pitches from the key or from the chord at that beat. LinkPasses then joins the finished passes
 * in a ring, carrying pitch and held notes over their borders. It adds to note lengths, so it must
 * run once, after the passes are arranged.
 */
#include "tools/glimmo-synth/Arrangement.h"

#include <algorithm>
#include <cmath>

#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/Random.h"

namespace GlimmoSynth {

namespace {

double MarkVelocity(char mark) {
    switch (mark) {
        case 'X':
        case 'O':
            return 1.0;
        case 'o':
            return 0.6;
        case 'g':
            return 0.35;
        default:
            return 0.8;
    }
}

// MIDI notes of the chord `chord`, for a part whose tonic sits in `octave` and whose window
// starts `floor` semitones from it: the root is placed in the window and the other tones are
// stacked above it (close voicing folds them back into the window too).
int RootNote(const Song& song, const ChordRecipe& chord, int octave, int floor) {
    // The window is the 12 semitones from `low`: a tonic of 60 and a floor of -5 give 55 to 66, so
    // a root at 67 drops to 55.
    const int low = song.Key.TonicNote(octave) + floor;
    int root = song.Key.TonicNote(octave) + StepSemitones(song.Key.Harmony, chord.Root);
    while (root < low) {
        root += 12;
    }
    while (root >= low + 12) {
        root -= 12;
    }
    return root;
}

// Subtracting two scale positions keeps the interval in the key: two steps up a major scale are 4
// semitones from its first degree but 3 from its second.
int AboveRoot(const Song& song, const ChordRecipe& chord, int steps) {
    return StepSemitones(song.Key.Harmony, chord.Root + steps) -
           StepSemitones(song.Key.Harmony, chord.Root);
}

std::vector<int> ChordNotes(const Song& song, const ChordRecipe& chord, int octave, int floor) {
    const int low = song.Key.TonicNote(octave) + floor;
    const int root = RootNote(song, chord, octave, floor);
    std::vector<int> notes;
    for (int tone : chord.Tones) {
        int note = root + AboveRoot(song, chord, tone);
        // In a window of 55 to 66 with its root at 64, a tone at 71 folds to 59, below the root.
        // One an octave up folds onto the root itself, hence the duplicates removed below.
        while (note >= low + 12) {
            note -= 12;
        }
        notes.push_back(note);
    }
    // The highest note must come last: Arrange takes it as the pitch the next hit starts from.
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    return notes;
}

struct Hit {
    int Step = 0;
    int Steps = 1;  // with its holds
    char Mark = 'x';
};

// Repeats the pattern, which must not be empty, until totalSteps are filled. With "-x-x" over 8
// steps, the hold at step 0 is a leading one, while the same hold at step 4 lengthens the hit at
// step 3.
std::vector<Hit> Hits(const std::string& pattern, int totalSteps, int& leadingHolds) {
    std::vector<Hit> hits;
    leadingHolds = 0;
    const int size = static_cast<int>(pattern.size());
    for (int step = 0; step < totalSteps; ++step) {
        char mark = pattern[static_cast<size_t>(step % size)];
        if (mark == '.') {
            continue;
        }
        if (mark == '-') {
            if (hits.empty()) {
                // A hold that follows a rest touches no hit and is dropped.
                ++leadingHolds;
            } else if (hits.back().Step + hits.back().Steps == step) {
                ++hits.back().Steps;
            }
            continue;
        }
        hits.push_back({step, 1, mark});
    }
    return hits;
}

}  // namespace

Song Song::Of(const ChapterRecipe& chapter, const SoundRecipe& sound) {
    Song song;
    song.LoopFrames = chapter.LoopFrames();
    song.Beats = chapter.Beats;
    song.BeatFrames = song.LoopFrames / chapter.Beats;
    song.Key = chapter.Key;
    song.Progression = sound.Progression;
    song.Seed = sound.Seed;
    return song;
}

const ChordRecipe& Song::ChordAt(double beat) const {
    double end = 0.0;
    for (const ChordRecipe& chord : Progression) {
        end += chord.Beats;
        // The margin gives a beat that rounding left just under a boundary to the next chord. With
        // two chords of 4 beats, 3.75 finds the first and 4 the second; beats past the end get the
        // last.
        if (beat < end - 1e-9) {
            return chord;
        }
    }
    return Progression.back();
}

Pass Arrange(const Song& song, const PartRecipe& part, uint64_t seed) {
    const int totalSteps = song.Beats * part.StepsPerBeat;
    int leadingHolds = 0;
    const std::vector<Hit> hits = Hits(part.Pattern, totalSteps, leadingHolds);
    // Multiplying before dividing keeps rounding from piling up, and step totalSteps falls exactly
    // on the loop's end.
    auto frameOf = [&](int step) { return song.LoopFrames * step / totalSteps; };
    const double stepFrames = static_cast<double>(song.LoopFrames) / totalSteps;
    // Swing pairs steps: an even count a beat swings its second, fourth... step late.
    const bool swings = part.StepsPerBeat % 2 == 0 && part.Swing.value_or(0.5) > 0.5;
    // A swing of 0.6 with steps of 6000 frames delays by 1200, splitting each pair 7200 to 4800.
    const double swingFrames = swings ? (2.0 * *part.Swing - 1.0) * stepFrames : 0.0;

    Random humanize(MixSeed(seed, 0x68756d));
    Pass pass;
    pass.LeadingHoldFrames = frameOf(leadingHolds);
    double previous = 0.0;
    for (size_t h = 0; h < hits.size(); ++h) {
        const Hit& hit = hits[h];
        const ChordRecipe& chord = song.ChordAt(static_cast<double>(hit.Step) / part.StepsPerBeat);
        const int noteValue = part.Notes.empty() ? 0 : part.Notes[h % part.Notes.size()];
        NoteEvent note;
        int64_t start = frameOf(hit.Step);
        if (hit.Step % 2 == 1) {
            start += static_cast<int64_t>(swingFrames);
        }
        start += static_cast<int64_t>(humanize.Unit() * part.HumanizeTime * SampleRate);
        note.Start = start;
        // The gate runs to the end of the held steps, shortened by the part's gate.
        int64_t end = frameOf(hit.Step + hit.Steps);
        const bool nextSlides = h + 1 < hits.size() && hits[h + 1].Mark == '~' &&
                                hits[h + 1].Step == hit.Step + hit.Steps;
        double gate = nextSlides ? 1.0 : part.Gate;
        // The length comes from the unshifted grid, so swing and humanising move a note's end
        // along with its start. Two steps of 6000 frames at a gate of 0.8 give 9600.
        note.Length = std::max<int64_t>(
            64, static_cast<int64_t>(static_cast<double>(end - frameOf(hit.Step)) * gate));
        if (nextSlides) {
            note.Length += static_cast<int64_t>(0.003 * SampleRate);  // overlap the crossfade
        }
        note.Velocity = MarkVelocity(hit.Mark) * (1.0 - part.HumanizeVelocity * humanize.Unit());
        note.Accent = hit.Mark == 'X';
        note.Long = hit.Mark == 'O';
        note.Slide = hit.Mark == '~';
        note.Index = static_cast<int>(h);
        note.LoopFrames = song.LoopFrames;
        note.BeatFrames = song.BeatFrames;
        if (!part.Syllables.empty()) {
            note.Syllable = part.Syllables[h % part.Syllables.size()];
        }
        note.Seed = MixSeed(seed, h);
        std::vector<int> midi;
        // Fixed stays on the tonic and shifts Tune instead, Scale ignores the chord, Root goes
        // `noteValue` harmony steps above the chord's root, and Chord ignores `noteValue`.
        switch (part.Pitch) {
            case PitchMode::Fixed:
                note.Tune = Semitones(noteValue);
                midi.push_back(song.Key.TonicNote(part.Octave));
                break;
            case PitchMode::Scale:
                midi.push_back(song.Key.TonicNote(part.Octave) +
                               StepSemitones(song.Key.Scale, noteValue));
                break;
            case PitchMode::Root:
                midi.push_back(RootNote(song, chord, part.Octave, part.Floor) +
                               AboveRoot(song, chord, noteValue));
                break;
            case PitchMode::Chord:
                midi = ChordNotes(song, chord, part.Octave, part.Floor);
                break;
        }
        note.ChordSize = static_cast<int>(midi.size());
        for (size_t m = 0; m < midi.size(); ++m) {
            NoteEvent voice = note;
            voice.Frequency = MidiToHz(midi[m]);
            // The first hit has no earlier pitch, so it starts from its own. The voices of a chord
            // share one starting pitch, because `previous` changes only after this loop.
            voice.From = previous > 0 ? previous : voice.Frequency;
            voice.Seed = MixSeed(note.Seed, m);
            pass.Notes.push_back(voice);
        }
        previous = MidiToHz(midi.back());
    }
    return pass;
}

void LinkPasses(std::vector<Pass>& passes) {
    const size_t count = passes.size();
    for (size_t p = 0; p < count; ++p) {
        Pass& pass = passes[p];
        // Adding count first keeps the unsigned index from wrapping at p = 0, where the pass
        // before is the last one. A single pass is its own neighbour on both sides.
        const Pass& before = passes[(p + count - 1) % count];
        const Pass& after = passes[(p + 1) % count];
        if (pass.Notes.empty()) {
            continue;
        }
        if (!before.Notes.empty()) {
            const double last = before.Notes.back().Frequency;
            const int64_t firstStart = pass.Notes.front().Start;
            for (NoteEvent& note : pass.Notes) {
                // The voices of a chord share their Start, so this covers the whole first hit and
                // stops at the next.
                if (note.Start != firstStart) {
                    break;
                }
                note.From = last;
            }
        }
        // If the next pass opens with two holds of 6000 frames, each voice of this pass's last hit
        // grows by 12000.
        if (after.LeadingHoldFrames > 0) {
            const int64_t lastStart = pass.Notes.back().Start;
            for (auto it = pass.Notes.rbegin(); it != pass.Notes.rend() && it->Start == lastStart;
                 ++it) {
                it->Length += after.LeadingHoldFrames;
            }
        }
    }
}

}  // namespace GlimmoSynth
