/*
 * Turns a chapter's sound recipe from JSON into a SoundRecipe, checking values as they are read
 * and stopping at the first problem. ParseSoundRecipe takes the song-wide settings first, since
 * the parts fall back on the song's swing, then one entry per character in the chapter's order.
 * The helpers don't know the file: they throw EntryProblem, which the parser turns into a
 * RecipeError with the file and character in front. A second loop goes through the same ReadPart
 * as the main one, using the main entry with the alternate's keys laid over it.
 */
#include "tools/glimmo-synth/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/glimmo-synth/JsonFile.h"
#include "tools/glimmo-synth/RecipeError.h"
#include "tools/glimmo-synth/Voice.h"

namespace GlimmoSynth {

namespace {

using nlohmann::json;

// Problems inside one entry are thrown as plain text and given the file and entry's name above.
struct EntryProblem {
    std::string Text;
};

// The message is built before the call, even when the check passes, so its expression must be
// valid in both cases.
void Require(bool condition, const std::string& problem) {
    if (!condition) {
        throw EntryProblem{problem};
    }
}

// Stops a misspelt key from being passed over, which would leave its default in force without a
// word. The set is ordered, so the message lists the known keys alphabetically.
void OnlyKeys(const json& object, const std::set<std::string>& known, const std::string& what) {
    for (const auto& [name, value] : object.items()) {
        (void)value;
        if (!known.contains(name)) {
            std::string list;
            for (const std::string& each : known) {
                list += (list.empty() ? "" : ", ") + each;
            }
            throw EntryProblem{"unknown " + what + " '" + name + "' (known: " + list + ")"};
        }
    }
}

// Both bounds are allowed. A number written as 3.0 is refused, because JSON stores it as a float.
// The range is tested at 64 bits before narrowing, so 4294967298 is refused instead of wrapping
// round to 2.
int Integer(const json& value, const std::string& name, int min, int max) {
    Require(value.is_number_integer() && value.get<int64_t>() >= min && value.get<int64_t>() <= max,
            "'" + name + "' must be a whole number from " + std::to_string(min) + " to " +
                std::to_string(max));
    return value.get<int>();
}

// Whole numbers are accepted here too, and both bounds are allowed. The type test comes first so
// that `get` only runs on a number.
double Real(const json& value, const std::string& name, double min, double max) {
    Require(value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= min &&
                value.get<double>() <= max,
            "'" + name + "' must be a number from " + std::to_string(min) + " to " +
                std::to_string(max));
    return value.get<double>();
}

// FromJson reports through its return value, where empty text means success; this turns any other
// text into an EntryProblem, with `where` telling which group of settings it came from.
Params ReadParams(const ParamRules& rules, const json& values, const std::string& where) {
    Params params;
    std::string problem = Params::FromJson(rules, values, params);
    Require(problem.empty(), where + ": " + problem);
    return params;
}

PitchMode PitchNamed(const json& value) {
    Require(value.is_string(), "'pitch' must be one of fixed, scale, root, chord");
    const std::string name = value.get<std::string>();
    if (name == "fixed") {
        return PitchMode::Fixed;
    }
    if (name == "scale") {
        return PitchMode::Scale;
    }
    if (name == "root") {
        return PitchMode::Root;
    }
    Require(name == "chord", "'pitch' must be one of fixed, scale, root, chord");
    return PitchMode::Chord;
}

// Returns the pattern with one character a step, so that an index into it is a step number.
std::string CleanPattern(const json& value, int totalSteps) {
    Require(value.is_string(), "'pattern' must be a string");
    std::string pattern;
    for (char c : value.get<std::string>()) {
        if (c == ' ' || c == '|') {
            continue;
        }
        Require(std::string_view("XxogO~-.").find(c) != std::string_view::npos,
                std::string("'pattern' has '") + c + "' (marks: X x o g O ~ - .)");
        pattern += c;
    }
    Require(!pattern.empty(), "'pattern' is empty");
    // A pattern may be shorter than the loop if it fits a whole number of times: in a loop of 64
    // steps, 16 marks are accepted and 24 are not.
    Require(totalSteps % static_cast<int>(pattern.size()) == 0,
            "'pattern' has " + std::to_string(pattern.size()) + " steps, which do not divide the " +
                std::to_string(totalSteps) + " steps of the loop");
    // Holds and rests start no note, so a pattern made only of them, such as "--..", would be
    // silent.
    Require(pattern.find_first_not_of("-.") != std::string::npos, "'pattern' plays nothing");
    // Circularly too: a pattern that repeats comes back round to its start.
    Require(!(pattern.front() == '-' && pattern.back() == '.'),
            "'pattern' starts with a hold but ends with a rest");
    // Checking neighbours is enough, because a run of holds is only wrong where it begins. Steps
    // count from 0 with the spacing marks gone: "x.-" is reported at step 2.
    for (size_t i = 1; i < pattern.size(); ++i) {
        Require(!(pattern[i] == '-' && pattern[i - 1] == '.'),
                "'pattern' holds after a rest at step " + std::to_string(i));
    }
    return pattern;
}

bool IsVoice(const PartKind& kind) {
    return kind.Name == "hum" || kind.Name == "chant" || kind.Name == "vowel";
}

// Takes `effects` by value because it is edited below: `pan` is moved in and the nested effects
// are taken out.
EffectsRecipe ReadEffects(json effects, const json& pan) {
    Require(effects.is_null() || effects.is_object(), "'effects' must be an object");
    if (effects.is_null()) {
        effects = json::object();
    }
    // A part may give its pan beside 'effects' or inside it. Both end up as the same tone setting,
    // so giving the two together is refused instead of letting one win.
    if (!pan.is_null()) {
        Require(!effects.contains("pan"), "'pan' is given twice");
        effects["pan"] = pan;
    }
    EffectsRecipe recipe;
    json nested[4];
    const char* names[4] = {"wow", "chorus", "delay", "reverb"};
    // Each nested effect is copied out and then erased, so only the plain tone settings are left
    // for ToneRules. An effect that is not given stays null. The order of `names` must match the
    // `nested` indices used below.
    for (int i = 0; i < 4; ++i) {
        if (effects.contains(names[i])) {
            nested[i] = effects[names[i]];
            effects.erase(names[i]);
        }
    }
    recipe.Tone = ReadParams(ToneRules(), effects, "effects");
    recipe.Wow = ReadParams(WowRules(), nested[0], "effects: wow");
    recipe.Chorus = ReadParams(ChorusRules(), nested[1], "effects: chorus");
    recipe.Delay = ReadParams(DelayRules(), nested[2], "effects: delay");
    recipe.Reverb = ReadParams(ReverbRules(), nested[3], "effects: reverb");
    return recipe;
}

// Reads one loop of a character. Pitch and octave fall back on the part kind and swing on the
// song's, while other missing keys keep PartRecipe's defaults. 'level' and 'alt' pass the key
// check but are left to ParseSoundRecipe.
PartRecipe ReadPart(const json& entry, const PartKind& kind, int beats, double swing) {
    static const std::set<std::string> known = {
        "instrument", "pattern", "stepsPerBeat", "pitch", "notes", "syllables", "octave", "floor",
        "gate",       "swing",   "humanize",     "level", "pan",   "effects",   "alt"};
    OnlyKeys(entry, known, "key");
    PartRecipe part;
    part.Instrument = ReadParams(kind.Rules, entry.value("instrument", json()), "instrument");
    // Must come before the pattern, whose length is checked against the loop's steps: 16 beats
    // make 64 steps at 4 a beat, but 48 at 3.
    if (entry.contains("stepsPerBeat")) {
        part.StepsPerBeat = Integer(entry["stepsPerBeat"], "stepsPerBeat", 1, 8);
    }
    Require(entry.contains("pattern"), "'pattern' is missing");
    part.Pattern = CleanPattern(entry["pattern"], beats * part.StepsPerBeat);
    part.Pitch = entry.contains("pitch") ? PitchNamed(entry["pitch"]) : kind.Pitch;
    if (entry.contains("notes")) {
        Require(part.Pitch != PitchMode::Chord, "'notes' are not read when the pitch is chord");
        Require(entry["notes"].is_array() && !entry["notes"].empty(),
                "'notes' must be a non-empty array");
        for (const json& note : entry["notes"]) {
            part.Notes.push_back(Integer(note, "notes", -36, 36));
        }
    }
    if (entry.contains("syllables")) {
        Require(IsVoice(kind), "'syllables' are only sung by hum, chant and vowel parts");
        Require(entry["syllables"].is_array() && !entry["syllables"].empty(),
                "'syllables' must be a non-empty array");
        for (const json& syllable : entry["syllables"]) {
            Require(syllable.is_string(), "'syllables' must be strings");
            // CheckSyllable returns a description of the problem, or empty text when the syllable
            // can be sung.
            std::string problem = CheckSyllable(syllable.get<std::string>());
            Require(problem.empty(), "syllables: " + problem);
            part.Syllables.push_back(syllable.get<std::string>());
        }
    }
    part.Octave = entry.contains("octave") ? Integer(entry["octave"], "octave", 0, 8) : kind.Octave;
    if (entry.contains("floor")) {
        part.Floor = Integer(entry["floor"], "floor", -24, 24);
    }
    if (entry.contains("gate")) {
        part.Gate = Real(entry["gate"], "gate", 0.05, 1.0);
    }
    // Set either way, so a part that has been through here holds a swing value even though the
    // field is optional.
    part.Swing = entry.contains("swing") ? Real(entry["swing"], "swing", 0.5, 0.75) : swing;
    if (entry.contains("humanize")) {
        const json& humanize = entry["humanize"];
        Require(humanize.is_object(), "'humanize' must be an object");
        OnlyKeys(humanize, {"time", "velocity"}, "humanize key");
        // A missing key is replaced by 0, which passes the same range check and leaves the timing
        // as written.
        part.HumanizeTime = Real(humanize.value("time", json(0.0)), "humanize time", 0.0, 0.03);
        part.HumanizeVelocity =
            Real(humanize.value("velocity", json(0.0)), "humanize velocity", 0.0, 0.8);
    }
    part.Effects = ReadEffects(entry.value("effects", json()), entry.value("pan", json()));
    return part;
}

std::vector<ChordRecipe> ReadProgression(const json& value, int beats) {
    Require(value.is_array() && !value.empty(), "'progression' must be a non-empty array");
    std::vector<ChordRecipe> chords;
    double total = 0.0;
    for (const json& entry : value) {
        Require(entry.is_object(), "every chord of 'progression' must be an object");
        OnlyKeys(entry, {"name", "root", "tones", "beats"}, "chord key");
        ChordRecipe chord;
        if (entry.contains("name")) {
            Require(entry["name"].is_string(), "a chord's 'name' must be a string");
            chord.Name = entry["name"].get<std::string>();
        }
        Require(entry.contains("root"), "a chord needs its 'root'");
        chord.Root = Integer(entry["root"], "root", -7, 14);
        if (entry.contains("tones")) {
            Require(entry["tones"].is_array() && !entry["tones"].empty(),
                    "a chord's 'tones' must be a non-empty array");
            for (const json& tone : entry["tones"]) {
                chord.Tones.push_back(Integer(tone, "tones", 0, 14));
            }
        } else {
            // Only a missing key gives the triad; an empty array is refused above.
            chord.Tones = {0, 2, 4};
        }
        Require(entry.contains("beats"), "a chord needs its 'beats'");
        chord.Beats = Real(entry["beats"], "beats", 0.25, beats);
        total += chord.Beats;
        chords.push_back(std::move(chord));
    }
    // The chords must fill the loop exactly: for 16 beats, 4 + 4 + 4 + 4 passes and 4 + 4 + 4 +
    // 3.5 does not. The small tolerance absorbs rounding when lengths such as 0.4 are summed.
    Require(std::abs(total - beats) < 1e-9, "the progression lasts " + std::to_string(total) +
                                                " beats, the loop " + std::to_string(beats));
    return chords;
}

}  // namespace

std::filesystem::path SoundRecipeFile(const std::filesystem::path& content,
                                      const std::string& mode) {
    return content / "recipes" / "sound" / (mode + ".sound.json");
}

SoundRecipe ReadSoundRecipe(const std::filesystem::path& file, const ChapterRecipe& chapter) {
    return ParseSoundRecipe(file, ReadJsonFile(file), chapter);
}

SoundRecipe ParseSoundRecipe(const std::filesystem::path& file, const nlohmann::json& root,
                             const ChapterRecipe& chapter) {
    SoundRecipe recipe;
    recipe.File = file;
    // Says which entry is being read, for the handler at the end, so it is declared outside the
    // `try` and updated before each entry. It is empty during the song-wide checks, whose messages
    // then follow the file name directly.
    std::string where;
    try {
        Require(root.is_object(), "must hold a JSON object");
        OnlyKeys(root, {"mode", "seed", "swing", "progression", "parts"}, "key");
        // A missing 'mode' reads as null, which equals no string, so it is refused as well.
        Require(root.value("mode", json()) == json(chapter.Mode),
                "'mode' must be '" + chapter.Mode + "', the chapter's");
        if (root.contains("seed")) {
            Require(root["seed"].is_number_unsigned(), "'seed' must be a whole number");
            recipe.Seed = root["seed"].get<uint64_t>();
        }
        if (root.contains("swing")) {
            recipe.Swing = Real(root["swing"], "swing", 0.5, 0.75);
        }
        recipe.Progression = ReadProgression(root.value("progression", json()), chapter.Beats);
        const json& parts = root.value("parts", json());
        Require(parts.is_object(), "'parts' must be an object, one entry per character");
        // Unknown names are looked for before any entry is read, so a misspelt character is
        // reported by the name written in the recipe, not as a missing entry for the real one.
        for (const auto& [id, entry] : parts.items()) {
            (void)entry;
            bool known = std::any_of(chapter.Characters.begin(), chapter.Characters.end(),
                                     [&](const CharacterRecipe& c) { return c.Id == id; });
            Require(known, "'" + id + "' is not a character of " + chapter.Mode);
        }
        for (const CharacterRecipe& character : chapter.Characters) {
            where = character.Id + ": ";
            // Has to come before the lookup: `parts` is const, and operator[] on a const json
            // object needs the key to exist.
            Require(parts.contains(character.Id), "has no entry");
            const json& entry = parts[character.Id];
            Require(entry.is_object(), "must be an object");
            CharacterSound sound;
            sound.Id = character.Id;
            sound.Kind = FindPartKind(character.Part);
            if (entry.contains("level")) {
                sound.Level = Real(entry["level"], "level", -24.0, 12.0);
            }

            sound.Main = ReadPart(entry, *sound.Kind, chapter.Beats, recipe.Swing);
            Require(entry.contains("alt") == character.Sound2,
                    character.Sound2 ? "needs an 'alt' for its second loop (sound2 is true)"
                                     : "has an 'alt' but the chapter gives it no second loop");
            if (character.Sound2) {
                const json& alt = entry["alt"];
                Require(alt.is_object(), "'alt' must be an object");
                // 'level' belongs to the character and covers both loops, so a variation cannot
                // change it.
                Require(!alt.contains("alt") && !alt.contains("level"),
                        "'alt' cannot have its own 'alt' or 'level'");
                json merged = entry;
                merged.erase("alt");
                merged.erase("level");
                // A merge patch joins objects key by key, replaces other values whole, arrays
                // included, and removes a key patched with null. With 'notes' [0, 2] in the main
                // entry and [4] here, the variation plays [4] and keeps the main pattern. The
                // result is checked as a whole, so a main 'pan' together with a 'pan' inside the
                // variation's 'effects' counts as given twice.
                merged.merge_patch(alt);
                where = character.Id + ": alt: ";
                sound.Alternate = ReadPart(merged, *sound.Kind, chapter.Beats, recipe.Swing);
            }
            recipe.Characters.push_back(std::move(sound));
        }
    } catch (const EntryProblem& problem) {
        throw RecipeError(file, where + problem.Text);
    }
    return recipe;
}

}  // namespace GlimmoSynth
