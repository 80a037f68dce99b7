// glimmo-art: draws every sprite and writes every animation controller of the game's content.
#include <cstdio>
#include <exception>

#include "ArtError.h"
#include "ArtOptions.h"
#include "ChapterArt.h"
#include "ChapterRecipe.h"
#include "LookRecipe.h"
#include "SharedArt.h"

// Exit codes: 2 when the options cannot be parsed, with the usage text on stderr, 1 when reading
// or drawing throws, 0 otherwise.
int main(int argc, char** argv) {
    using namespace GlimmoArt;
    std::optional<ArtOptions> options = ParseArtOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "%s\n", ArtUsage);
        return 2;
    }
    try {
        // Read before either branch since both the chapter and the shared art take the looks; a
        // broken looks file therefore stops the run before any drawing starts.
        LookRecipe looks = ReadLookRecipe(options->ContentDir);
        if (options->DrawChapters) {
            for (const ChapterRecipe& chapter :
                 ReadChapterRecipes(options->ContentDir, options->Chapter)) {
                WriteChapterArt(chapter, looks, options->OutDir);
            }
        }
        if (options->DrawShared) {
            WriteSharedArt(looks, options->OutDir);
        }
    } catch (const ArtError& error) {
        // The first error ends the run: later chapters and the shared art are not drawn.
        std::fprintf(stderr, "glimmo-art: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "glimmo-art: %s\n", error.what());
        return 1;
    }
    return 0;
}
