/*
 * Reads the command line from left to right into an ArtOptions, and gives none for a line it can't
 * use.
 */
#include "ArtOptions.h"

namespace GlimmoArt {

std::optional<ArtOptions> ParseArtOptions(int argc, char** argv) {
    ArtOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // A value option in last place fails this test and falls through to the refusal below.
        bool hasValue = i + 1 < argc;
        if (option == "--content" && hasValue) {
            // The next word is taken whatever it is, even one starting with dashes.
            options.ContentDir = argv[++i];
        } else if (option == "--out" && hasValue) {
            options.OutDir = argv[++i];
        } else if (option == "--chapter" && hasValue) {
            options.Chapter = argv[++i];
        } else if (option == "--no-ui") {
            options.DrawShared = false;
        } else if (option == "--no-chapters") {
            options.DrawChapters = false;
        } else {
            return std::nullopt;
        }
    }
    if (options.ContentDir.empty() || options.OutDir.empty() ||
        (options.Chapter && options.Chapter->empty())) {
        return std::nullopt;
    }
    return options;
}

}  // namespace GlimmoArt
