#pragma once

#include <filesystem>
#include <vector>

namespace GlimmoStage {

// Where the stage's parts go, from content/recipes/stage/layout.json. World units for the
// slots and their panels (the camera shows at least 10 units of height), pixels of the
// 1920 x 1080 reference screen for the tray.
struct StageLayout {
    // One slot per entry, left to right, each body clear of the next.
    std::vector<double> SlotX;
    // The slots' feet and the floor's top edge.
    double FeetY = 0;
    double BodyWidth = 0;
    double BodyHeight = 0;
    // Each slot's loop; six at once must leave the mix headroom.
    double SlotVolume = 1;
    // A character joins the stage's loop clock where it stands (in step with the others), or
    // starts its loop where it is dropped.
    bool JoinInPhase = true;
    double TrayHeight = 0;
    double IconSize = 0;
    double IconSpacing = 0;
    // How far above its slot's feet a slot's settings panel stands (its bottom edge), clear of
    // the character's head.
    double PanelAboveFeet = 0;
    // Seconds without an advertisement before the countdown forces an interstitial.
    double ForceAdTime = 0;
};

// A RecipeError naming the file when it is missing or malformed.
StageLayout ReadStageLayout(const std::filesystem::path& file);

}  // namespace GlimmoStage
