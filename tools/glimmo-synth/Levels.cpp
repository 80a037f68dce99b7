/*
 * Measures loops and scales them in place, first per character and then for the whole stage. Both
 * steps work in decibels: the gain is the target loudness less the measured one, lowered if a peak
 * would pass its limit, and is turned into a linear factor only when applied.
 */
#include "tools/glimmo-synth/Levels.h"

#include <algorithm>
#include <cmath>

#include "tools/glimmo-synth/Loudness.h"
#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/StageMix.h"

namespace GlimmoSynth {

namespace {

void Scale(std::vector<StereoBuffer>& loops, double gainDb) {
    const float gain = static_cast<float>(DbToGain(gainDb));
    for (StereoBuffer& loop : loops) {
        for (float& sample : loop.Left) {
            sample *= gain;
        }
        for (float& sample : loop.Right) {
            sample *= gain;
        }
    }
}

}  // namespace

// Reads the loops as one long signal without joining them: frame i lies in loop i / frames at
// offset i % frames. All loops must therefore be as long as the first.
double Loudness(const std::vector<StereoBuffer>& loops) {
    if (loops.empty()) {
        return PowerToLufs(0.0);
    }
    const int64_t frames = loops.front().Frames();
    return IntegratedLoudness(frames * static_cast<int64_t>(loops.size()),
                              [&](int64_t i, int channel) -> double {
                                  const StereoBuffer& loop = loops[static_cast<size_t>(i / frames)];
                                  const size_t at = static_cast<size_t>(i % frames);
                                  return channel == 0 ? loop.Left[at] : loop.Right[at];
                              });
}

double Peak(const std::vector<StereoBuffer>& loops) {
    float peak = 0.0f;
    for (const StereoBuffer& loop : loops) {
        for (float sample : loop.Left) {
            peak = std::max(peak, std::abs(sample));
        }
        for (float sample : loop.Right) {
            peak = std::max(peak, std::abs(sample));
        }
    }
    return peak;
}

double BringTo(std::vector<StereoBuffer>& loops, double loudness, double ceilingDb) {
    double gainDb = loudness - Loudness(loops);
    // At -30 LUFS with a -10 dBFS peak, a target of -23 asks for +7 dB, but a ceiling of -7 allows
    // only +3. Silence skips this, having no peak to limit.
    if (double peak = Peak(loops); peak > 0) {
        gainDb = std::min(gainDb, ceilingDb - GainToDb(peak));
    }
    Scale(loops, gainDb);
    return gainDb;
}

double Normalise(std::vector<StereoBuffer>& loops, double trimDb) {
    return BringTo(loops, LevelTargets::LoopLoudness + trimDb, LevelTargets::LoopCeiling);
}

StageLevel LevelStage(std::vector<std::vector<StereoBuffer>>& characters,
                      const StageRecipe& stage) {
    const double volumeDb = GainToDb(stage.Volume);
    const double loudness = FullStageLoudness(characters, stage);
    const StageMix mix = MeasureStage(characters, stage.Slots);
    // The slot volume is added to the peaks here, while the loudness is used as returned.
    const double peakDb = GainToDb(std::max(mix.WorstStagePeak, mix.AllLoopsPeak)) + volumeDb;

    StageLevel level;
    level.GainDb = LevelTargets::StageLoudness - loudness;
    // With loudness -20 and peak -5, the wanted +6 dB would peak at +1, so the gain drops to +4
    // and the stage ends at -16 LUFS.
    if (peakDb + level.GainDb > LevelTargets::StagePeak) {
        level.GainDb = LevelTargets::StagePeak - peakDb;
        level.HeldBack = true;
    }
    for (std::vector<StereoBuffer>& loops : characters) {
        Scale(loops, level.GainDb);
    }
    // One gain shifts every level by the same number of decibels, so nothing needs measuring
    // again.
    level.Loudness = loudness + level.GainDb;
    level.WorstStagePeak = GainToDb(mix.WorstStagePeak) + volumeDb + level.GainDb;
    level.AllLoopsPeak = GainToDb(mix.AllLoopsPeak) + volumeDb + level.GainDb;
    return level;
}

}  // namespace GlimmoSynth
