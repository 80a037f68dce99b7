/*
 * Turns the names of keys and the steps of scales into semitone numbers. MakeKey resolves the
 * tonic through PitchClass, then looks the scale up in a fixed table; if either fails there is no
 * key. StepSemitones needs only a scale's list, so its result is relative to whatever tonic the
 * caller adds.
 */
#include "tools/glimmo-synth/MusicTheory.h"

#include <string>

namespace GlimmoSynth {

int StepSemitones(const std::vector<int>& scale, int step) {
    const int size = static_cast<int>(scale.size());
    // Integer division truncates toward zero, so negative steps are rounded down by hand to keep
    // `index` within the scale. In major, step -1 gives octave -1, index 6 and -12 + 11 = -1; step
    // 9 gives 12 + 4 = 16. The scale must not be empty, as its size is the divisor.
    int octave = step >= 0 ? step / size : -((-step + size - 1) / size);
    int index = step - octave * size;
    return 12 * octave + scale[static_cast<size_t>(index)];
}

std::optional<int> PitchClass(std::string_view name) {
    static constexpr int Naturals[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name.size() > 2 || name[0] < 'A' || name[0] > 'G') {
        return std::nullopt;
    }
    int pitch = Naturals[name[0] - 'A'];
    if (name.size() == 2) {
        if (name[1] == '#') {
            pitch += 1;
        } else if (name[1] == 'b') {
            pitch -= 1;
        } else {
            return std::nullopt;
        }
    }
    // Wraps the names that cross the octave: Cb is 0 - 1, so 11, and B# is 11 + 1, so 0.
    return (pitch + 12) % 12;
}

std::optional<MusicalKey> MakeKey(std::string_view tonic, std::string_view scale) {
    struct Named {
        const char* Name;
        std::vector<int> Scale;
        std::vector<int> Harmony;
    };
    static const std::vector<int> Major = {0, 2, 4, 5, 7, 9, 11};
    static const std::vector<int> Minor = {0, 2, 3, 5, 7, 8, 10};
    static const Named scales[] = {
        {"major", Major, Major},
        {"minor", Minor, Minor},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}, {0, 2, 3, 5, 7, 9, 10}},
        {"mixolydian", {0, 2, 4, 5, 7, 9, 10}, {0, 2, 4, 5, 7, 9, 10}},
        {"phrygian", {0, 1, 3, 5, 7, 8, 10}, {0, 1, 3, 5, 7, 8, 10}},
        {"lydian", {0, 2, 4, 6, 7, 9, 11}, {0, 2, 4, 6, 7, 9, 11}},
        {"harmonic minor", {0, 2, 3, 5, 7, 8, 11}, {0, 2, 3, 5, 7, 8, 11}},
        {"major pentatonic", {0, 2, 4, 7, 9}, Major},
        {"minor pentatonic", {0, 3, 5, 7, 10}, Minor},
    };
    std::optional<int> pitch = PitchClass(tonic);
    if (!pitch) {
        return std::nullopt;
    }
    for (const Named& named : scales) {
        if (scale == named.Name) {
            return MusicalKey{*pitch, named.Scale, named.Harmony};
        }
    }
    return std::nullopt;
}

}  // namespace GlimmoSynth
