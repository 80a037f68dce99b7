/*
 * Turns an overlay's raw values into the colours and short phrases of a test ad. The functions
 * keep no state, so they can be called in any order. Network and format names are matched exactly,
 * case included, and an unknown name gets a fallback instead of an error.
 */
#include "app/present/AdLook.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace GlimmoApp::AdLook {

namespace {

constexpr uint32_t UnknownNetworkGrey = 0x5f6368;

constexpr std::array<std::pair<std::string_view, uint32_t>, 3> NetworkColors = {{
    {"admob", 0x1a73e8},
    {"levelplay", 0x7b3fe4},
    {"max", 0x0fa3a3},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 2> FormatWords = {{
    {"rewardedInterstitial", "rewarded interstitial"},
    {"appOpen", "app open"},
}};

// Prefix test that ignores case; the size check comes first because std::equal reads word.size()
// characters of `text`.
bool StartsWithWord(std::string_view text, std::string_view word) {
    return text.size() >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin(), [](char a, char b) {
               // Plain char can be negative for non-ASCII bytes, which std::tolower does not
               // accept.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

Engine::Color Rgb(uint32_t rgb, float alpha) {
    auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xff) / 255.0f; };
    return {channel(16), channel(8), channel(0), alpha};
}

Engine::Color NetworkColor(std::string_view network) {
    for (const auto& [name, rgb] : NetworkColors) {
        if (name == network) {
            return Rgb(rgb);
        }
    }
    return Rgb(UnknownNetworkGrey);
}

std::string FormatInWords(std::string_view format) {
    for (const auto& [name, words] : FormatWords) {
        if (name == format) {
            return std::string(words);
        }
    }
    return std::string(format);
}

std::string Countdown(double duration, double shownFor) {
    // A NaN or infinite difference counts as zero, since std::lround has no defined result for it.
    // With 30 and 4.2, 25.8 rounds up to 26; with 30 and 31, -1 becomes 0.
    const double left = std::isfinite(duration - shownFor) ? duration - shownFor : 0.0;
    const long seconds = std::lround(std::max(0.0, std::ceil(left)));
    return "Closes in " + std::to_string(seconds) + " s";
}

std::string RewardLine(std::string_view reward) {
    if (reward.empty() || StartsWithWord(reward, "Reward")) {
        return std::string(reward);
    }
    return "Reward: " + std::string(reward);
}

}  // namespace GlimmoApp::AdLook
