#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Colour.h"
#include "Vocabulary.h"

namespace GlimmoArt {

enum class BackdropTheme { Lofi, Neon, Tropical, Machine, Night };
enum class FloorPattern { Planks, Grid, Sand, Plates, Clouds };

inline constexpr std::array<std::string_view, 5> BackdropNames = {"lofi", "neon", "tropical",
                                                                  "machine", "night"};
inline constexpr std::array<std::string_view, 5> FloorNames = {"planks", "grid", "sand", "plates",
                                                               "clouds"};

// Steps of the dance loop: one value per quarter beat over two beats.
inline constexpr size_t DanceSteps = 8;

// How one role family moves, and the shape that stands for it where no chapter is shown (the
// splash screen's outlines); a character's own body and colour come from its chapter recipe.
struct RoleLook {
    BodyShape Shape = BodyShape::Ball;
    // How far the mouth opens (0 … 1) and how much the eyes squint with joy (0 … 1), per step.
    std::array<double, DanceSteps> Mouth{};
    std::array<double, DanceSteps> Squint{};
};

struct ChapterLook {
    BackdropTheme Backdrop = BackdropTheme::Night;
    FloorPattern Floor = FloorPattern::Plates;
};

// content/recipes/art/looks.json: the dance and stand-in shape of each role family, and each
// chapter's backdrop and floor.
struct LookRecipe {
    std::filesystem::path File;
    std::array<RoleLook, 6> Roles;
    std::map<std::string, ChapterLook, std::less<>> Chapters;
    ChapterLook DefaultChapter;

    const RoleLook& Of(Role role) const { return Roles[static_cast<size_t>(role)]; }
    const ChapterLook& OfChapter(std::string_view mode) const;
};

// Throws an ArtError naming the file when it cannot be read or breaks the recipe's rules.
LookRecipe ReadLookRecipe(const std::filesystem::path& contentDir);
std::filesystem::path LookRecipeFile(const std::filesystem::path& contentDir);

}  // namespace GlimmoArt
