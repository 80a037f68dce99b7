#pragma once

#include <array>
#include <cstdint>

namespace Engine {

// Seedable and the same on every platform: its own xoshiro256** generator, seeded through
// splitmix64, and its own mapping to ranges (std distributions differ between libraries).
class Random {
public:
    explicit Random(uint64_t seed = 0);

    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Unbiased; returns minInclusive when maxExclusive <= minInclusive.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Returns minInclusive when maxInclusive <= minInclusive.
    float Range(float minInclusive, float maxInclusive);
    // [0, 1)
    double Value();

private:
    std::array<uint64_t, 4> _state{};
};

}  // namespace Engine
