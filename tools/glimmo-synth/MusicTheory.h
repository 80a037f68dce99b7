#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace GlimmoSynth {

// A chapter's key: its tonic and two scales. Melodies walk the scale itself; chords are stacked
// in its heptatonic parent (a pentatonic scale has no thirds of its own to stack).
struct MusicalKey {
    int Tonic = 0;             // pitch class, C = 0
    std::vector<int> Scale;    // semitones above the tonic
    std::vector<int> Harmony;  // the seven-note scale chords are built in

    // MIDI note of the tonic in `octave` (A4 = 69, so C4 = 60).
    int TonicNote(int octave) const { return 12 * (octave + 1) + Tonic; }
};

// Semitones above the tonic of `step` steps up `scale` (negative steps go down; octaves wrap).
int StepSemitones(const std::vector<int>& scale, int step);

// "C", "F#", "Bb": the pitch class, or none.
std::optional<int> PitchClass(std::string_view name);

// "minor", "major", "dorian", "major pentatonic", ...: the key, or none.
std::optional<MusicalKey> MakeKey(std::string_view tonic, std::string_view scale);

}  // namespace GlimmoSynth
