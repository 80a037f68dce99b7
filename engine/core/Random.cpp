/*
 * A seeded generator that expands one 64-bit seed into four state words and maps its raw output to
 * integers, floats and doubles. Every mapping takes the high bits of NextU64, which advances the
 * shared state, so the same seed gives the same values only for the same sequence of calls. A
 * range that is empty returns early without advancing it.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace Engine {

namespace {

// The mixing steps are reversible, so different states give different outputs; of the four words
// Seed draws, at most one can be zero.
uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// k must be 1 to 63, since a shift by 64 is undefined.
constexpr uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    // splitmix64 never yields an all-zero state, which would stick xoshiro at zero.
    uint64_t state = seed;
    for (auto& word : _state) {
        word = SplitMix64(state);
    }
}

uint64_t Random::NextU64() {
    // Taken from the state before the update. The updates below read words already changed above
    // them, so their order matters.
    const uint64_t result = RotateLeft(_state[1] * 5, 7) * 9;
    const uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = RotateLeft(_state[3], 45);
    return result;
}

// The high half of a 32-bit draw times the span is the offset: for Range(10, 16), a draw of
// 3000000000 times 6 is 18000000000, whose high half is 4, giving 14.
int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Lemire's multiply-and-reject: unbiased, and rarely draws more than once.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t product = (NextU64() >> 32) * span;
    if (static_cast<uint32_t>(product) < span) {
        // Equals 2^32 modulo span, 4 for a span of 6, so low halves 0 to 3 are redrawn. It is
        // below span, so the test above spares most draws the division.
        const uint32_t threshold =
            static_cast<uint32_t>((uint64_t{1} << 32) - span) % static_cast<uint32_t>(span);
        while (static_cast<uint32_t>(product) < threshold) {
            product = (NextU64() >> 32) * span;
        }
    }
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) +
                                static_cast<int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Negated so that a NaN bound also returns here.
    if (!(maxInclusive > minInclusive)) {
        return minInclusive;
    }
    // 24 bits spread over [0, 1] inclusive, worked in double so the end points are reachable.
    const double unit = static_cast<double>(NextU64() >> 40) / static_cast<double>((1 << 24) - 1);
    const double value =
        static_cast<double>(minInclusive) +
        (static_cast<double>(maxInclusive) - static_cast<double>(minInclusive)) * unit;
    return std::clamp(static_cast<float>(value), minInclusive, maxInclusive);
}

double Random::Value() {
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and nothing rounds
    // up to 1.
    return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

}  // namespace Engine
