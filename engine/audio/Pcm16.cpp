#include "engine/audio/Pcm16.h"

#include "engine/audio/SampleLoops.h"

namespace Engine {

ENGINE_SAMPLE_LOOP void ToPcm16(std::span<const float> in, int16_t* __restrict out) {
    // Adding and taking away 1.5 × 2^23 rounds a float of magnitude below 2^22 to the nearest
    // integer, ties to even, as nearbyint does in the default mode, without a call per sample,
    // so the loop vectorises.
    constexpr float round = 12582912.0f;
    const float* __restrict samples = in.data();
    const size_t count = in.size();
    for (size_t i = 0; i < count; ++i) {
        // Written as selects the vectoriser turns into compare-and-blend; a NaN fails every
        // comparison and becomes silence.
        float x = samples[i];
        x = x > -1.0f ? x : (x == x ? -1.0f : 0.0f);
        x = x < 1.0f ? x : 1.0f;
        x = (x * 32768.0f + round) - round;
        x = x < 32767.0f ? x : 32767.0f;
        out[i] = static_cast<int16_t>(static_cast<int32_t>(x));
    }
}

}  // namespace Engine
