#pragma once

#include <filesystem>

#include "tests/engine/support/TempFolder.h"

namespace AppTests {

// A content folder of the tests' own: the committed content's templates, ids files, assets,
// devices, sandbox profiles and app facts (so the ads package starts as in the game), with a
// small scene "Init" of its own in place of the game's screens:
//   "Main Camera" (orthographic size 5 at z -10: one world unit is 108 pixels of the phone's
//   1920 × 1080 screen, world (0, 0) at its centre);
//   "Box" at (2, 1) with a 2 × 2 box collider offset (0, 1), so its centre is seen at
//   (1176, 756);
//   "Canvas" (screen-space overlay) with "Button" (200 × 100, centred at (1260, 340)) and
//   "Pad" (400 × 300, centred at (660, 740)).
// With probes, "Button" tells AppTests.Probe "Clicked", "Pad" carries a probe for drags and
// "Box" one that watches where the pointer goes down.
class AppContent {
public:
    explicit AppContent(bool withProbes);

    const std::filesystem::path& Path() const { return _folder.Path; }
    void Write(const std::filesystem::path& relative, std::string_view text) const {
        _folder.Write(relative, text);
    }

private:
    EngineTests::TempFolder _folder;
};

}  // namespace AppTests
