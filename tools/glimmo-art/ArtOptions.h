#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace GlimmoArt {

// What one run draws, from the command line:
//   glimmo-art --content DIR --out DIR [--chapter ModeN] [--no-ui] [--no-chapters]
struct ArtOptions {
    std::filesystem::path ContentDir;
    std::filesystem::path OutDir;
    // Only this chapter's art when set; every chapter otherwise.
    std::optional<std::string> Chapter;
    // The shared art: the slot, the screens' backdrops, the UI shapes and icons.
    bool DrawShared = true;
    bool DrawChapters = true;
};

inline constexpr const char* ArtUsage =
    "usage: glimmo-art --content DIR --out DIR [--chapter ModeN] [--no-ui] [--no-chapters]";

// None when the command line is not understood.
std::optional<ArtOptions> ParseArtOptions(int argc, char** argv);

}  // namespace GlimmoArt
