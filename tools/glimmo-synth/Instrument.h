#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/glimmo-synth/NoteEvent.h"
#include "tools/glimmo-synth/Params.h"
#include "tools/glimmo-synth/StereoBuffer.h"

namespace GlimmoSynth {

// How a part's "notes" become pitches.
enum class PitchMode {
    Fixed,  // drums: semitone offsets from the drum's own tuning
    Scale,  // steps of the chapter's scale from the part's tonic
    Root,   // steps of the harmony's scale above the current chord's root
    Chord,  // every hit strikes the whole current chord
};

// Renders one note, adding it into the buffer from note.Start; it may ring past its gate and
// stops at the buffer's end.
class Instrument {
public:
    // Public so the instruments can take it over ("using Instrument::Instrument"), which keeps
    // the base's access; the class stays abstract.
    explicit Instrument(const Params& params) : _params(params) {}
    virtual ~Instrument() = default;
    virtual void Render(const NoteEvent& note, StereoBuffer& out) const = 0;

protected:
    // The part's settings, every one within its rules.
    Params _params;
};

// A part the chapter recipes may name ("kick", "pad", ...): its settings with their defaults,
// how its notes are read, and how to make its instrument.
struct PartKind {
    std::string Name;
    PitchMode Pitch = PitchMode::Fixed;
    int Octave = 4;
    ParamRules Rules;
    std::function<std::unique_ptr<Instrument>(const Params&)> Make;
};

const std::vector<PartKind>& PartKinds();
const PartKind* FindPartKind(std::string_view name);

// Shared by the instruments: a velocity as a gain, with some curve so soft hits are soft.
inline double VelocityGain(double velocity) {
    return velocity * (0.35 + 0.65 * velocity);
}

}  // namespace GlimmoSynth
