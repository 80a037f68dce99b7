#pragma once

#include <cstdint>
#include <string>

namespace GlimmoSynth {

// One note (or drum hit) as an instrument plays it, in frames of the buffer it renders into.
struct NoteEvent {
    int64_t Start = 0;
    int64_t Length = 1;        // the gate: how long the note is held
    double Frequency = 440.0;  // Hz; drums ignore it
    double From = 440.0;       // the previous note's frequency, for glides and slides
    double Tune = 1.0;         // drums: the hit's tuning as a ratio of the drum's own pitch
    double Velocity = 1.0;     // 0..1
    bool Accent = false;       // 'X'
    bool Long = false;         // 'O': the drum's long (open) variant
    bool Slide = false;        // '~': legato from the previous note, no new attack
    int ChordSize = 1;         // notes struck together with this one
    int Index = 0;             // which hit of the pass this is
    std::string Syllable;      // voices: what is sung
    uint64_t Seed = 0;         // the note's own noise
    int64_t LoopFrames = 1;    // the loop's length, for motion that repeats with the loop
    int64_t BeatFrames = 1;
};

}  // namespace GlimmoSynth
