/*
 * Turns a name into a 64-bit seed and steps a seed through a fixed integer sequence that yields
 * fractions.
 */
#include "Scatter.h"

namespace GlimmoArt {

uint64_t Scatter::SeedOf(std::string_view name) {
    // FNV-1a.
    uint64_t hash = 1469598103934665603ull;
    for (char c : name) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    return hash;
}

double Scatter::Next() {
    // SplitMix64.
    uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, so 1 is never reached.
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
}

}  // namespace GlimmoArt
