#pragma once

#include <filesystem>
#include <vector>

#include "engine/render/DrawList.h"

namespace Engine {

// What a scene about to open will draw of its pictures, told before it opens, so that what
// draws can read each of them at the size and part it will be drawn at rather than whole:
// - Drawn: its sprites as its first frame draws them, through its camera (a list of the
//   device's screen size; empty without a camera);
// - Others: every other picture it shows from its first frame (UI images, laid out only once
//   the scene opens; sprites off the screen for now), by the part of the file they show.
struct PictureForecast {
    struct Part {
        std::filesystem::path File;
        // In the file's pixels as sprites count them (x from the left, y from the bottom);
        // empty for the whole file.
        DrawRect Source;
    };

    DrawList Drawn;
    std::vector<Part> Others;
    // For scenes that will take the place of those shown (read during a loader's wait), not
    // for more of what they show (a costume about to arrive).
    bool NextScenes = false;

    bool Empty() const { return Drawn.Commands.empty() && Others.empty(); }
    // Every picture file it names, each once, in the order first met.
    std::vector<std::filesystem::path> Files() const;
};

// Where the scene manager sends the pictures of a scene about to open, so that what draws can
// read them ahead, while the game still shows the scene before it. Headless runs draw nothing
// and have none.
class PicturePrefetcher {
public:
    virtual ~PicturePrefetcher() = default;
    virtual void Prefetch(const PictureForecast& pictures) = 0;
};

}  // namespace Engine
