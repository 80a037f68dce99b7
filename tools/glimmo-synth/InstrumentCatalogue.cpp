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
    static const std::vector<PartKind> kinds = {
        {"kick", PitchMode::Fixed, 4, KickSpecs(), MakeKick},
        {"snare", PitchMode::Fixed, 4, SnareSpecs(), MakeSnare},
        {"clap", PitchMode::Fixed, 4, ClapSpecs(), MakeClap},
        {"hats", PitchMode::Fixed, 4, HatsSpecs(), MakeHats},
        {"shaker", PitchMode::Fixed, 4, ShakerSpecs(), MakeShaker},
        {"conga", PitchMode::Fixed, 4, CongaSpecs(), MakeConga},
        {"clave", PitchMode::Fixed, 4, ClaveSpecs(), MakeClave},
        {"perc", PitchMode::Fixed, 4, PercSpecs(), MakePerc},
        {"bass", PitchMode::Root, 2, BassSpecs(), MakeSubtractive},
        {"acidbass", PitchMode::Root, 2, AcidBassSpecs(), MakeSubtractive},
        {"pad", PitchMode::Chord, 4, PadSpecs(), MakeSubtractive},
        {"keys", PitchMode::Chord, 4, KeysSpecs(), MakeKeys},
        {"stabs", PitchMode::Chord, 4, StabsSpecs(), MakeSubtractive},
        {"marimba", PitchMode::Root, 4, MarimbaSpecs(), MakeMarimba},
        {"lead", PitchMode::Scale, 5, LeadSpecs(), MakeSubtractive},
        {"arp", PitchMode::Root, 4, ArpSpecs(), MakeSubtractive},
        {"pluck", PitchMode::Scale, 4, PluckSpecs(), MakePluck},
        {"bells", PitchMode::Scale, 5, BellsSpecs(), MakeBells},
        {"hum", PitchMode::Scale, 4, HumSpecs(), MakeVoice},
        {"chant", PitchMode::Scale, 4, ChantSpecs(), MakeVoice},
        {"vowel", PitchMode::Root, 3, VowelSpecs(), MakeVoice},
        {"riser", PitchMode::Root, 3, RiserSpecs(), MakeRiser},
        {"sweep", PitchMode::Root, 3, SweepSpecs(), MakeSweep},
        {"bleep", PitchMode::Scale, 6, BleepSpecs(), MakeBleep},
        {"texture", PitchMode::Fixed, 4, TextureSpecs(), MakeTexture},
    };
    return kinds;
}

const PartKind* FindPartKind(std::string_view name) {
    const auto& kinds = PartKinds();
    auto it = std::find_if(kinds.begin(), kinds.end(),
                           [&](const PartKind& kind) { return kind.Name == name; });
    return it == kinds.end() ? nullptr : &*it;
}

}  // namespace GlimmoSynth
