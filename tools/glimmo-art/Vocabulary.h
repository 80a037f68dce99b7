#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace GlimmoArt {

// The role families of the characters; each has its own body shape and colours.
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
    Horns
};

inline constexpr std::array<std::string_view, 6> RoleNames = {"beats",  "bass",   "harmony",
                                                              "melody", "voices", "effects"};
inline constexpr std::array<std::string_view, 12> CostumeNames = {
    "headphones", "cap",    "glasses", "beanie",  "hair",  "hat",
    "bow",        "flower", "mask",    "antenna", "crown", "horns"};

std::optional<Role> RoleFromName(std::string_view name);
std::optional<Costume> CostumeFromName(std::string_view name);
std::string_view NameOf(Role role);
// "a, b, c": for messages that list what is allowed.
template <size_t N>
std::string Listed(const std::array<std::string_view, N>& names) {
    std::string text;
    for (std::string_view name : names) {
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

}  // namespace GlimmoArt
