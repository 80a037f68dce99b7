#pragma once

#include <cstdint>
#include <string_view>

namespace GlimmoSynth {

// Seeds are derived from names and indices, never from the clock, so every run makes the same
// samples.
constexpr uint64_t HashName(std::string_view text, uint64_t seed = 1469598103934665603ull) {
    uint64_t hash = seed;
    for (char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

constexpr uint64_t MixSeed(uint64_t a, uint64_t b) {
    uint64_t z = a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// SplitMix64: small, fast and good enough for noise and humanising.
class Random {
public:
    explicit Random(uint64_t seed) : _state(seed) {}

    uint64_t NextBits() {
        uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double Unit() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
    // [-1, 1)
    double Bipolar() { return 2.0 * Unit() - 1.0; }
    double Range(double low, double high) { return low + (high - low) * Unit(); }

private:
    uint64_t _state;
};

}  // namespace GlimmoSynth
