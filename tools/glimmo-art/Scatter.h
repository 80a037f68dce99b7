#pragma once

#include <cstdint>
#include <string_view>

namespace GlimmoArt {

// Seeded pseudo-random numbers for scattering stars, lights and the like: the same seed gives
// the same picture on every run and machine.
class Scatter {
public:
    explicit Scatter(uint64_t seed) : _state(seed) {}
    // A seed from a name, so each chapter scatters differently but always the same way.
    static uint64_t SeedOf(std::string_view name);

    // 0 … 1.
    double Next();
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    uint64_t _state;
};

}  // namespace GlimmoArt
