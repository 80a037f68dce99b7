/*
 * Holds the one table that ties each part name to its pitch reading, octave, parameter rules and
 * maker, and looks names up in it. The table is built on first use and stays unchanged for the
 * rest of the program, so the references and pointers handed out remain good.
 */
#include <algorithm>

#include "tools/glimmo-synth/Drums.h"
#include "tools/glimmo-synth/Effects.h"
#include "tools/glimmo-synth/Instrument.h"
#include "tools/glimmo-synth/Subtractive.h"
#include "tools/glimmo-synth/Tuned.h"
#include "tools/glimmo-synth/Voice.h"

namespace GlimmoSynth {

// Every part a chapter recipe may name, with how its notes are read by default and the octave
// its tonic sits in.
const std::vector<PartKind>& PartKinds() {
    // Fields go by position: name, pitch mode, octave, rules, maker. Several kinds share a maker,
    // which receives only the Params and not the name, so "bass" and "pad" can sound different
    // only through the settings their rules lead to.
    static const std::vector<PartKind> kinds = {
        {"kick", PitchMode::Fixed, 4, KickRules(), MakeKick},
        {"snare", PitchMode::Fixed, 4, SnareRules(), MakeSnare},
        {"clap", PitchMode::Fixed, 4, ClapRules(), MakeClap},
        {"hats", PitchMode::Fixed, 4, HatsRules(), MakeHats},
        {"shaker", PitchMode::Fixed, 4, ShakerRules(), MakeShaker},
        {"conga", PitchMode::Fixed, 4, CongaRules(), MakeConga},
        {"clave", PitchMode::Fixed, 4, ClaveRules(), MakeClave},
        {"perc", PitchMode::Fixed, 4, PercRules(), MakePerc},
        {"bass", PitchMode::Root, 2, BassRules(), MakeSubtractive},
        {"acidbass", PitchMode::Root, 2, AcidBassRules(), MakeSubtractive},
        {"pad", PitchMode::Chord, 4, PadRules(), MakeSubtractive},
        {"keys", PitchMode::Chord, 4, KeysRules(), MakeKeys},
        {"stabs", PitchMode::Chord, 4, StabsRules(), MakeSubtractive},
        {"marimba", PitchMode::Root, 4, MarimbaRules(), MakeMarimba},
        {"lead", PitchMode::Scale, 5, LeadRules(), MakeSubtractive},
        {"arp", PitchMode::Root, 4, ArpRules(), MakeSubtractive},
        {"pluck", PitchMode::Scale, 4, PluckRules(), MakePluck},
        {"bells", PitchMode::Scale, 5, BellsRules(), MakeBells},
        {"hum", PitchMode::Scale, 4, HumRules(), MakeVoice},
        {"chant", PitchMode::Scale, 4, ChantRules(), MakeVoice},
        {"vowel", PitchMode::Root, 3, VowelRules(), MakeVoice},
        {"riser", PitchMode::Root, 3, RiserRules(), MakeRiser},
        {"sweep", PitchMode::Root, 3, SweepRules(), MakeSweep},
        {"bleep", PitchMode::Scale, 6, BleepRules(), MakeBleep},
        {"texture", PitchMode::Fixed, 4, TextureRules(), MakeTexture},
    };
    return kinds;
}

const PartKind* FindPartKind(std::string_view name) {
    // This must stay a reference: with a copy, the pointer returned below would dangle once the
    // function ends.
    const auto& kinds = PartKinds();
    auto it = std::find_if(kinds.begin(), kinds.end(),
                           [&](const PartKind& kind) { return kind.Name == name; });
    // Names match exactly, case included, and an unknown one gives null, which callers must check
    // before use.
    return it == kinds.end() ? nullptr : &*it;
}

}  // namespace GlimmoSynth
