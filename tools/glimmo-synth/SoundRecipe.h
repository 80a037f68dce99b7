#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/glimmo-synth/ChapterRecipe.h"
#include "tools/glimmo-synth/Instrument.h"
#include "tools/glimmo-synth/PartEffects.h"

namespace GlimmoSynth {

// A chord of the chapter's progression: stacked on `Root` (steps of the key's harmony scale from
// the tonic), its `Tones` steps above the root (0, 2, 4 is a triad; 6 adds the seventh).
struct ChordRecipe {
    std::string Name;
    int Root = 0;
    std::vector<int> Tones;
    double Beats = 0.0;
};

// How one loop of a character is played. A pattern has one mark a step:
//   X accent, x hit, o soft, g ghost, O the drum's long (open) hit, ~ a slide (legato) into a new
//   note, - holds the note before it (at the very start: the previous pass's last note), . rest.
// Spaces and '|' only make the pattern readable. Each hit takes the next of `Notes` (cycling;
// none: every hit plays step 0, the tonic, the chord's root or the drum's own tuning).
struct PartRecipe {
    Params Instrument;
    std::string Pattern;
    int StepsPerBeat = 4;
    PitchMode Pitch = PitchMode::Fixed;
    std::vector<int> Notes;
    std::vector<std::string> Syllables;
    int Octave = 4;
    int Floor = 0;  // semitones from the part's tonic to the bottom of its chord window
    double Gate = 1.0;
    std::optional<double> Swing;
    double HumanizeTime = 0.0;      // seconds, always late
    double HumanizeVelocity = 0.0;  // fraction taken off at most
    EffectsRecipe Effects;
};

// A character's loop and, when the chapter gives it a second loop, the variation.
struct CharacterSound {
    std::string Id;
    const PartKind* Kind = nullptr;
    double Level = 0.0;  // dB from the common loudness
    PartRecipe Main;
    std::optional<PartRecipe> Alternate;
};

// recipes/sound/ModeN.sound.json: the chapter's song.
struct SoundRecipe {
    std::filesystem::path File;
    uint64_t Seed = 1;
    double Swing = 0.5;
    std::vector<ChordRecipe> Progression;
    std::vector<CharacterSound> Characters;  // in the chapter recipe's order
};

std::filesystem::path SoundRecipeFile(const std::filesystem::path& content,
                                      const std::string& mode);

// Reads and checks the chapter's sound recipe against the chapter: every character has an
// entry, none is unknown, a variation exactly where the chapter asks for a second loop.
SoundRecipe ReadSoundRecipe(const std::filesystem::path& file, const ChapterRecipe& chapter);
// The same from a recipe already read; problems are told against `file`.
SoundRecipe ParseSoundRecipe(const std::filesystem::path& file, const nlohmann::json& root,
                             const ChapterRecipe& chapter);

}  // namespace GlimmoSynth
