#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace Engine {

namespace {

// Zero crossings of the sinc on each side, and the window's shape: about 90 dB of stop-band
// rejection with a pass band up to 97 % of the lower Nyquist frequency.
constexpr int ZeroCrossings = 24;
constexpr double Beta = 8.6;
constexpr double PassBand = 0.97;
// Phases the filter bank holds; ratios needing more share the nearest phase.
constexpr int64_t MaxPhases = 1024;

double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < sum * 1e-17) {
            break;
        }
    }
    return sum;
}

double Sinc(double x) {
    if (std::abs(x) < 1e-12) {
        return 1;
    }
    return std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

// One row of taps per phase; tap j weighs the input frame at (base + j - half + 1).
struct FilterBank {
    int Half = 0;
    int Taps = 0;
    int64_t Phases = 0;
    std::vector<float> Weights;

    FilterBank(double cutoff, int64_t phases) : Phases(phases) {
        Half = static_cast<int>(std::ceil(ZeroCrossings / cutoff));
        Taps = 2 * Half;
        Weights.resize(static_cast<size_t>(Phases * Taps));
        double norm = BesselI0(Beta);
        for (int64_t p = 0; p < Phases; ++p) {
            double fraction = static_cast<double>(p) / static_cast<double>(Phases);
            std::vector<double> row(Taps);
            double sum = 0;
            for (int j = 0; j < Taps; ++j) {
                double t = (j - Half + 1) - fraction;
                double x = t / Half;
                double window = std::abs(x) < 1 ? BesselI0(Beta * std::sqrt(1 - x * x)) / norm : 0;
                row[j] = cutoff * Sinc(cutoff * t) * window;
                sum += row[j];
            }
            // Each phase passes a constant unchanged, so no phase ripples the level.
            for (int j = 0; j < Taps; ++j) {
                Weights[static_cast<size_t>(p * Taps + j)] = static_cast<float>(row[j] / sum);
            }
        }
    }
    const float* Row(int64_t phase) const { return Weights.data() + phase * Taps; }
};

}  // namespace

std::vector<float> Resample(std::span<const float> samples, int channels, int fromRate,
                            int toRate) {
    if (fromRate == toRate || channels <= 0 || fromRate <= 0 || toRate <= 0) {
        return {samples.begin(), samples.end()};
    }
    const int64_t inFrames = static_cast<int64_t>(samples.size()) / channels;
    const int64_t outFrames = ResampledFrames(inFrames, fromRate, toRate);
    const int64_t divisor = std::gcd(fromRate, toRate);
    const int64_t up = toRate / divisor;  // output frame n lies at input position n·down/up
    const int64_t down = fromRate / divisor;
    const double cutoff = PassBand * std::min(1.0, static_cast<double>(toRate) / fromRate);
    const FilterBank bank(cutoff, std::min(up, MaxPhases));

    std::vector<float> out(static_cast<size_t>(outFrames * channels));
    for (int64_t n = 0; n < outFrames; ++n) {
        int64_t position = n * down;
        int64_t base = position / up;
        int64_t phase = ((position % up) * bank.Phases * 2 + up) / (2 * up);
        if (phase == bank.Phases) {
            ++base;
            phase = 0;
        }
        const float* row = bank.Row(phase);
        int64_t first = base - bank.Half + 1;
        int jBegin = static_cast<int>(std::max<int64_t>(0, -first));
        int jEnd = static_cast<int>(std::min<int64_t>(bank.Taps, inFrames - first));
        for (int c = 0; c < channels; ++c) {
            double sum = 0;
            for (int j = jBegin; j < jEnd; ++j) {
                sum += row[j] * samples[static_cast<size_t>((first + j) * channels + c)];
            }
            out[static_cast<size_t>(n * channels + c)] = static_cast<float>(sum);
        }
    }
    return out;
}

}  // namespace Engine
