// glimmo-synth: synthesises every character's loops and the UI sounds from the recipes in the
// content folder into the generated content folder.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/glimmo-synth/Levels.h"
#include "tools/glimmo-synth/RecipeError.h"
#include "tools/glimmo-synth/SynthGenerator.h"
#include "tools/glimmo-synth/SynthOptions.h"

namespace {

// Exit codes let a caller tell a bad command line (2) from a run that threw (1).
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int BadArguments = 2;

// Writes what the finished run measured to stdout. The line for each loop needs `verbose`; the
// chapter summaries and the file total are printed either way.
void Print(const GlimmoSynth::SynthReport& report, bool verbose) {
    for (const GlimmoSynth::ChapterReport& chapter : report.Chapters) {
        for (const GlimmoSynth::LoopReport& loop : chapter.Loops) {
            if (verbose) {
                std::printf("glimmo-synth: %-20s %6.1f LUFS  peak %6.1f dBFS\n", loop.Name.c_str(),
                            loop.Loudness, loop.Peak);
            }
        }
        std::printf(
            "glimmo-synth: %s: %zu loops; a full stage at %.1f LUFS, the loudest stage of %d "
            "peaks at %+.1f dBFS, all first loops at once at %+.1f dBFS\n",
            chapter.Mode.c_str(), chapter.Loops.size(), chapter.StageLoudness, chapter.Slots,
            chapter.WorstStagePeak, chapter.AllLoopsPeak);
        if (chapter.HeldBack) {
            std::printf("glimmo-synth: %s: its peaks hold the stage under %.0f LUFS\n",
                        chapter.Mode.c_str(), GlimmoSynth::LevelTargets::StageLoudness);
        }
    }
    if (report.Theme) {
        std::printf("glimmo-synth: %s: a loop at %.1f LUFS, peak %+.1f dBFS\n",
                    report.Theme->Name.c_str(), report.Theme->Loudness, report.Theme->Peak);
    }
    // Megabytes are decimal here: 2500000 bytes print as 2.5 MB.
    std::printf("glimmo-synth: %zu files, %.1f MB\n", report.Files.size(),
                static_cast<double>(report.Bytes) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    GlimmoSynth::SynthOptions options;
    // ParseOptions hands back its complaint as text, and empty text means success. Starting at
    // argv + 1 leaves out the program's name. This test comes before Help is read, so a command
    // line with a problem ends in code 2 even if it also asks for help.
    if (std::string problem =
            GlimmoSynth::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options);
        !problem.empty()) {
        std::fprintf(stderr, "glimmo-synth: %s\n%s", problem.c_str(), GlimmoSynth::Usage);
        return BadArguments;
    }
    if (options.Help) {
        std::fputs(GlimmoSynth::Usage, stdout);
        return Done;
    }
    // Synthesise has to return before Print starts, so when it throws, no report is printed and
    // the error goes to stderr with code 1.
    try {
        Print(GlimmoSynth::Synthesise(options), options.Verbose);
        return Done;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "glimmo-synth: %s\n", error.what());
        return Failed;
    }
}
