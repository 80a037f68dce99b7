#include "tools/glimmo-synth/LoopRenderer.h"

#include <algorithm>

#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/PartEffects.h"
#include "tools/glimmo-synth/Random.h"

namespace GlimmoSynth {

namespace {

// Room for what rings on after a pass: the longest releases, echoes and reverbs the recipes use
// are down by 60 dB within it.
int64_t TailFrames() {
    return static_cast<int64_t>(4.0 * SampleRate);
}

// A rendering cut at the end of its room fades out first, so it cannot click (what is left by
// then is far below hearing anyway).
void FadeEnd(StereoBuffer& buffer) {
    const int64_t fade =
        std::min<int64_t>(buffer.Frames(), static_cast<int64_t>(0.05 * SampleRate));
    for (int64_t i = 0; i < fade; ++i) {
        size_t at = static_cast<size_t>(buffer.Frames() - fade + i);
        float gain = static_cast<float>(1.0 - static_cast<double>(i + 1) / fade);
        buffer.Left[at] *= gain;
        buffer.Right[at] *= gain;
    }
}

StereoBuffer RenderPass(const Song& song, const PartKind& kind, const PartRecipe& part,
                        const Pass& pass) {
    StereoBuffer buffer(song.LoopFrames + TailFrames());
    std::unique_ptr<Instrument> instrument = kind.Make(part.Instrument);
    for (const NoteEvent& note : pass.Notes) {
        instrument->Render(note, buffer);
    }
    ApplyEffects(part.Effects, song.LoopFrames, song.BeatFrames, buffer);
    FadeEnd(buffer);
    return buffer;
}

}  // namespace

std::vector<StereoBuffer> RenderCharacter(const Song& song, const CharacterSound& character) {
    std::vector<const PartRecipe*> parts = {&character.Main};
    if (character.Alternate) {
        parts.push_back(&*character.Alternate);
    }
    const uint64_t seed = MixSeed(song.Seed, HashName(character.Id));
    std::vector<Pass> passes;
    for (size_t v = 0; v < parts.size(); ++v) {
        passes.push_back(Arrange(song, *parts[v], MixSeed(seed, v)));
    }
    LinkPasses(passes);

    const size_t count = parts.size();
    const int64_t loop = song.LoopFrames;
    std::vector<StereoBuffer> loops(count, StereoBuffer(loop));
    for (size_t v = 0; v < count; ++v) {
        StereoBuffer rendered = RenderPass(song, *character.Kind, *parts[v], passes[v]);
        for (int64_t i = 0; i < rendered.Frames(); ++i) {
            StereoBuffer& target = loops[(v + static_cast<size_t>(i / loop)) % count];
            size_t from = static_cast<size_t>(i), to = static_cast<size_t>(i % loop);
            target.Left[to] += rendered.Left[from];
            target.Right[to] += rendered.Right[from];
        }
    }
    return loops;
}

}  // namespace GlimmoSynth
