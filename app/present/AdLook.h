#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace GlimmoApp {

// How the networks' own test ads look and read, for the painter.
namespace AdLook {

// A colour from 0xRRGGBB.
Engine::Color Rgb(uint32_t rgb, float alpha = 1);
// The network's brand colour; grey for a network it does not know.
Engine::Color NetworkColor(std::string_view network);
// An ad format as a sentence says it: "appOpen" is "app open".
std::string FormatInWords(std::string_view format);
// "Closes in N s": whole seconds left, rounded up, never below zero.
std::string Countdown(double duration, double shownFor);
// The reward line as shown: "Reward: " before it unless it already says so; empty stays empty.
std::string RewardLine(std::string_view reward);

}  // namespace AdLook

}  // namespace GlimmoApp
