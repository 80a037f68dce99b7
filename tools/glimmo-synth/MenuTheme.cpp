/*
 * Builds the menu music by rendering the parts one at a time and adding them into a single mix
 * buffer. Each part is limited and then set to its own level before it is added, so the balance is
 * settled before the sum is brought to the theme's loudness.
 */
#include "tools/glimmo-synth/MenuTheme.h"

#include "tools/glimmo-synth/Arrangement.h"
#include "tools/glimmo-synth/Levels.h"
#include "tools/glimmo-synth/LoopRenderer.h"
#include "tools/glimmo-synth/PeakLimiter.h"

namespace GlimmoSynth {

StereoBuffer RenderMenuTheme(const ThemeRecipe& theme) {
    const Song song = Song::Of(theme.Song, theme.Sound);
    std::vector<StereoBuffer> mix = {StereoBuffer(song.LoopFrames)};
    for (const CharacterSound& part : theme.Sound.Characters) {
        std::vector<StereoBuffer> loop = RenderCharacter(song, part);
        LimitPeaks(loop, LevelTargets::LoopPeakToLoudness);
        Normalise(loop, part.Level);
        for (size_t i = 0; i < mix.front().Left.size(); ++i) {
            mix.front().Left[i] += loop.front().Left[i];
            mix.front().Right[i] += loop.front().Right[i];
        }
    }
    BringTo(mix, theme.Loudness, LevelTargets::LoopCeiling);
    // front() is an lvalue, so without the move the whole buffer would be copied.
    return std::move(mix.front());
}

}  // namespace GlimmoSynth
