#pragma once

#include <cstdint>
#include <vector>

#include "tools/glimmo-synth/ChapterRecipe.h"
#include "tools/glimmo-synth/NoteEvent.h"
#include "tools/glimmo-synth/SoundRecipe.h"

namespace GlimmoSynth {

// The song a chapter's parts play together: its loop, key and chords, in frames.
struct Song {
    int64_t LoopFrames = 0;
    int64_t BeatFrames = 0;
    int Beats = 0;
    MusicalKey Key;
    std::vector<ChordRecipe> Progression;
    uint64_t Seed = 1;

    static Song Of(const ChapterRecipe& chapter, const SoundRecipe& sound);
    // The chord sounding at `beat` (0 <= beat < Beats).
    const ChordRecipe& ChordAt(double beat) const;
};

// One pass of a part as notes, starting at frame 0 of the pass.
struct Pass {
    std::vector<NoteEvent> Notes;
    // Steps held at the very start ('-'): they extend the previous pass's last note.
    int64_t LeadingHoldFrames = 0;
};

// Turns the part's pattern into notes: the pattern repeats to fill the loop, swing delays the
// off-steps, each hit takes its pitch from the scale or the chord under it, and humanising
// (seeded by `seed`) nudges it late and soft.
Pass Arrange(const Song& song, const PartRecipe& part, uint64_t seed);

// Joins consecutive passes (each character's loops play one after the other, A B A B ...):
// every first note glides from the last note of the pass before it, and a last note is held
// over the next pass's leading holds.
void LinkPasses(std::vector<Pass>& passes);

}  // namespace GlimmoSynth
