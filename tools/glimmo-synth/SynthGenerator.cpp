/*
 * Runs the whole job from recipes to WAV files and a report. Recipes are read into one Work value,
 * then each chapter is rendered, levelled as a whole and written, and finally the UI sounds and
 * the menu theme follow. One SynthReport is passed along, and each written file adds its path and
 * size to it. A write that fails throws and ends the run, leaving the files written before it in
 * place.
 */
#include "tools/glimmo-synth/SynthGenerator.h"

#include <optional>
#include <stdexcept>

#include "tools/glimmo-synth/Arrangement.h"
#include "tools/glimmo-synth/ChapterRecipe.h"
#include "tools/glimmo-synth/Levels.h"
#include "tools/glimmo-synth/LoopRenderer.h"
#include "tools/glimmo-synth/MenuTheme.h"
#include "tools/glimmo-synth/Oscillators.h"
#include "tools/glimmo-synth/PeakLimiter.h"
#include "tools/glimmo-synth/RecipeError.h"
#include "tools/glimmo-synth/SoundRecipe.h"
#include "tools/glimmo-synth/StageRecipe.h"
#include "tools/glimmo-synth/ThemeRecipe.h"
#include "tools/glimmo-synth/UiSounds.h"
#include "tools/glimmo-synth/WavFile.h"

namespace GlimmoSynth {

namespace {

// Keeps a chapter together with the sound recipe that was read against it, as rendering needs
// both.
struct ChapterWork {
    ChapterRecipe Chapter;
    SoundRecipe Sound;
};

// What a run reads before it renders. Parts not asked for stay at their defaults: no chapters and
// an empty Theme.
struct Work {
    StageRecipe Stage;
    std::vector<ChapterWork> Chapters;
    std::optional<ThemeRecipe> Theme;  // with the UI sounds
};

std::vector<ChapterWork> ReadChapters(const SynthOptions& options) {
    std::vector<std::filesystem::path> files;
    // A named chapter must exist as a file of that name; without a name the whole folder is used,
    // and finding no recipe there is an error rather than an empty run.
    if (!options.Chapter.empty()) {
        std::filesystem::path file =
            options.Content / "recipes" / "chapters" / (options.Chapter + ".chapter.json");
        if (!std::filesystem::is_regular_file(file)) {
            throw RecipeError(file, "no such chapter recipe");
        }
        files.push_back(file);
    } else {
        files = ChapterRecipeFiles(options.Content);
        if (files.empty()) {
            throw RecipeError(options.Content / "recipes" / "chapters", "holds no chapter recipe");
        }
    }
    std::vector<ChapterWork> work;
    for (const auto& file : files) {
        ChapterRecipe chapter = ReadChapterRecipe(file);
        // The sound file is looked up by the mode read from the recipe, not by the chapter's file
        // name.
        std::filesystem::path soundFile = SoundRecipeFile(options.Content, chapter.Mode);
        if (!std::filesystem::is_regular_file(soundFile)) {
            throw RecipeError(soundFile,
                              "is missing: chapter " + chapter.Mode + " needs its sound");
        }
        SoundRecipe sound = ReadSoundRecipe(soundFile, chapter);
        // The chapter is moved only now because ReadSoundRecipe above still needs it.
        work.push_back({std::move(chapter), std::move(sound)});
    }
    return work;
}

// The report is touched only after a successful write, so it lists no file that failed.
void Write(const SynthOptions& options, const std::string& name, const StereoBuffer& samples,
           SynthReport& report) {
    std::filesystem::path file = options.Out / "audio" / (name + ".wav");
    std::string error;
    if (!WriteWav(file, samples, error)) {
        throw std::runtime_error(error);
    }
    report.Files.push_back(file.string());
    // A 44-byte WAV header plus 4 bytes a frame, two channels of 16 bits: 1000 frames count as
    // 4044 bytes.
    report.Bytes += 44 + samples.Frames() * 4;
}

// Reads every recipe the run needs first, so a bad one stops it before anything is written.
Work ReadRecipes(const SynthOptions& options) {
    Work work;
    if (options.Chapters) {
        work.Stage = ReadStageRecipe(StageRecipeFile(options.Content));
        work.Chapters = ReadChapters(options);
    }
    // Synthesise tests the same flag before it dereferences Theme, so the two conditions have to
    // stay in step.
    if (options.Ui) {
        const std::filesystem::path theme = ThemeRecipeFile(options.Content);
        if (!std::filesystem::is_regular_file(theme)) {
            throw RecipeError(theme, "is missing: the menus need their theme");
        }
        work.Theme = ReadThemeRecipe(theme);
    }
    return work;
}

ChapterReport RenderChapter(const SynthOptions& options, const StageRecipe& stage,
                            const ChapterWork& work, SynthReport& report) {
    const Song song = Song::Of(work.Chapter, work.Sound);
    // Loops by character, in the order of work.Sound.Characters. The naming below relies on that
    // shared index.
    std::vector<std::vector<StereoBuffer>> all;
    for (const CharacterSound& character : work.Sound.Characters) {
        std::vector<StereoBuffer> loops = RenderCharacter(song, character);
        // Peaks are limited before the level is set, and both steps take a character's loops as
        // one set.
        LimitPeaks(loops, LevelTargets::LoopPeakToLoudness);
        Normalise(loops, character.Level);
        all.push_back(std::move(loops));
    }
    // Needs the loops of every character at once, which is why nothing is written inside the loop
    // above.
    const StageLevel level = LevelStage(all, stage);
    ChapterReport chapter{work.Chapter.Mode,  {},
                          stage.Slots,        level.Loudness,
                          level.AllLoopsPeak, level.WorstStagePeak,
                          level.HeldBack};
    for (size_t c = 0; c < all.size(); ++c) {
        for (size_t v = 0; v < all[c].size(); ++v) {
            // The first loop becomes _A and any other _B, so names are unique only while a
            // character has at most two loops.
            const std::string name = work.Sound.Characters[c].Id + (v == 0 ? "_A" : "_B");
            Write(options, name, all[c][v], report);
            // Measured on the samples as written, after the stage has been levelled.
            chapter.Loops.push_back({name, Loudness({all[c][v]}), GainToDb(Peak({all[c][v]}))});
        }
    }
    return chapter;
}

}  // namespace

// RenderChapter adds to Files and Bytes itself; only its returned ChapterReport is stored here.
SynthReport Synthesise(const SynthOptions& options) {
    SynthReport report;
    const Work work = ReadRecipes(options);
    for (const ChapterWork& chapter : work.Chapters) {
        report.Chapters.push_back(RenderChapter(options, work.Stage, chapter, report));
    }
    if (options.Ui) {
        // UI sounds count towards files and bytes but get no loudness entry.
        for (const NamedSound& sound : MakeUiSounds()) {
            Write(options, sound.Name, sound.Samples, report);
        }
        // The theme's mode serves as both its file name and its name in the report.
        const StereoBuffer theme = RenderMenuTheme(*work.Theme);
        Write(options, work.Theme->Song.Mode, theme, report);
        report.Theme =
            LoopReport{work.Theme->Song.Mode, Loudness({theme}), GainToDb(Peak({theme}))};
    }
    return report;
}

}  // namespace GlimmoSynth
