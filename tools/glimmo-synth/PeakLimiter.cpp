#include "tools/glimmo-synth/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/glimmo-synth/Envelopes.h"
#include "tools/glimmo-synth/Loudness.h"
#include "tools/glimmo-synth/Oscillators.h"

namespace GlimmoSynth {

namespace {

constexpr int64_t LookAhead = 72;        // 1.5 ms: the gain's way down
constexpr double ReleaseSeconds = 0.08;  // to -60 dB of the way back up

// The loops in turn as one circle of frames.
class Circle {
public:
    explicit Circle(std::vector<StereoBuffer>& loops)
        : _loops(loops), _frames(loops.front().Frames()) {}

    int64_t Size() const { return _frames * static_cast<int64_t>(_loops.size()); }
    float& At(int64_t i, int channel) {
        i %= Size();
        StereoBuffer& loop = _loops[static_cast<size_t>(i / _frames)];
        return (channel == 0 ? loop.Left : loop.Right)[static_cast<size_t>(i % _frames)];
    }

private:
    std::vector<StereoBuffer>& _loops;
    int64_t _frames;
};

// The gain each frame needs for its own peak to stay under the ceiling.
std::vector<double> NeededGain(Circle& circle, double ceiling) {
    std::vector<double> needed(static_cast<size_t>(circle.Size()), 1.0);
    for (int64_t i = 0; i < circle.Size(); ++i) {
        const double peak = std::max(std::abs(circle.At(i, 0)), std::abs(circle.At(i, 1)));
        if (peak > ceiling) {
            needed[static_cast<size_t>(i)] = ceiling / peak;
        }
    }
    return needed;
}

// The smallest need of the next LookAhead frames (a sliding minimum), released slowly, then
// averaged over the last LookAhead frames: every average that covers a peak's frame is made of
// gains no higher than that peak needs, so it is met exactly, and the way down is a smooth ramp.
std::vector<double> Envelope(const std::vector<double>& needed) {
    const int64_t size = static_cast<int64_t>(needed.size());
    auto need = [&](int64_t i) { return needed[static_cast<size_t>(i % size)]; };
    const double release = T60Coefficient(ReleaseSeconds);
    // Twice round the circle: the first only brings the release to where the loop's end leaves it.
    std::vector<double> held(static_cast<size_t>(size));
    std::deque<int64_t> window;
    double level = 1.0;
    for (int64_t i = 0; i < 2 * size + LookAhead; ++i) {
        while (!window.empty() && need(window.back()) >= need(i)) {
            window.pop_back();
        }
        window.push_back(i);
        const int64_t at = i - LookAhead + 1;  // the frame whose window [at, i] is now complete
        while (window.front() < at) {
            window.pop_front();
        }
        if (at < 0) {
            continue;
        }
        level = std::min(need(window.front()), 1.0 - (1.0 - level) * release);
        if (at >= size && at < 2 * size) {
            held[static_cast<size_t>(at - size)] = level;
        } else if (at >= 2 * size) {
            break;
        }
    }
    std::vector<double> gain(static_cast<size_t>(size));
    double sum = 0.0;
    for (int64_t i = size - LookAhead; i < size; ++i) {
        sum += held[static_cast<size_t>(i)];
    }
    for (int64_t i = 0; i < size; ++i) {
        sum +=
            held[static_cast<size_t>(i)] - held[static_cast<size_t>((i - LookAhead + size) % size)];
        gain[static_cast<size_t>(i)] = sum / static_cast<double>(LookAhead);
    }
    return gain;
}

}  // namespace

void LimitPeaks(std::vector<StereoBuffer>& loops, double peakToLoudness) {
    if (loops.empty() || loops.front().Frames() == 0) {
        return;
    }
    Circle circle(loops);
    const double loudness = IntegratedLoudness(
        circle.Size(), [&](int64_t i, int channel) -> double { return circle.At(i, channel); });
    if (loudness < -70.0) {
        return;
    }
    const double ceiling = DbToGain(loudness + peakToLoudness);
    const std::vector<double> needed = NeededGain(circle, ceiling);
    if (std::all_of(needed.begin(), needed.end(), [](double g) { return g >= 1.0; })) {
        return;
    }
    const std::vector<double> gain = Envelope(needed);
    for (int64_t i = 0; i < circle.Size(); ++i) {
        const double g = gain[static_cast<size_t>(i)];
        circle.At(i, 0) = static_cast<float>(circle.At(i, 0) * g);
        circle.At(i, 1) = static_cast<float>(circle.At(i, 1) * g);
    }
}

}  // namespace GlimmoSynth
