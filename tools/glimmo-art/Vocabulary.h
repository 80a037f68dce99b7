#pragma once

#include <array>
#include <string>
#include <string_view>

namespace GlimmoArt {

// The role families of the characters; each moves in its own way and wears its own detail.
enum class Role { Beats, Bass, Harmony, Melody, Voices, Effects };

// The costume piece a character wears.
enum class Costume {
    Headphones,
    Cap,
    Glasses,
    Beanie,
    Hair,
    Hat,
    Bow,
    Flower,
    Mask,
    Antenna,
    Crown,
    Horns,
    Shades,
    Beret,
    Scarf,
    Visor,
    Mohawk,
    Bandana,
    Sunhat,
    Goggles,
    Helmet,
    Nightcap,
    Halo,
    Earmuffs
};

// The outline of a body. Each chapter draws its characters from shapes of its own.
enum class BodyShape {
    Drum,
    Pear,
    Capsule,
    Egg,
    Ball,
    Ghost,
    Loaf,
    Mug,
    Box,
    Gem,
    Drop,
    Can,
    Bulb,
    Cloud,
    Bell
};

inline constexpr std::array<std::string_view, 6> RoleNames = {"beats",  "bass",   "harmony",
                                                              "melody", "voices", "effects"};
inline constexpr std::array<std::string_view, 24> CostumeNames = {
    "headphones", "cap",     "glasses", "beanie",  "hair",   "hat",      "bow",   "flower",
    "mask",       "antenna", "crown",   "horns",   "shades", "beret",    "scarf", "visor",
    "mohawk",     "bandana", "sunhat",  "goggles", "helmet", "nightcap", "halo",  "earmuffs"};
inline constexpr std::array<std::string_view, 15> BodyShapeNames = {
    "drum", "pear", "capsule", "egg", "ball", "ghost", "loaf", "mug",
    "box",  "gem",  "drop",    "can", "bulb", "cloud", "bell"};

std::string_view NameOf(Role role);
}  // namespace GlimmoArt
