/*
 * Mixes a stereo reverb into a buffer in place. Each frame's two channels are averaged into one
 * dry send, which is delayed, highpassed and fed to two separate banks, one per output side. In a
 * bank the combs run in parallel on the same input and their sum goes through the all-passes in
 * series. All filter state lives inside the call, so each call starts from silence, and whatever
 * still rings at the buffer's last frame is cut off.
 */
#include "tools/glimmo-synth/Reverb.h"

#include <algorithm>
#include <vector>

#include "tools/glimmo-synth/Filters.h"
#include "tools/glimmo-synth/Oscillators.h"

namespace GlimmoSynth {

namespace {

class Comb {
public:
    Comb(size_t length, double feedback, double damping)
        : _line(length, 0.0f), _feedback(feedback), _damping(damping) {}

    double Process(double x) {
        double out = _line[_at];
        // The one-pole lowpass sits inside the feedback path, so highs fade faster than lows with
        // every trip round the line. Its gain at DC is 1, so `_feedback` below 1 is what makes the
        // echoes die away.
        _store = out * (1.0 - _damping) + _store * _damping;
        _line[_at] = static_cast<float>(x + _store * _feedback);
        if (++_at == _line.size()) {
            _at = 0;
        }
        return out;
    }

private:
    std::vector<float> _line;
    size_t _at = 0;
    double _feedback, _damping, _store = 0.0;
};

class Allpass {
public:
    explicit Allpass(size_t length) : _line(length, 0.0f) {}

    double Process(double x) {
        double delayed = _line[_at];
        double out = delayed - x;
        _line[_at] = static_cast<float>(x + delayed * 0.5);
        if (++_at == _line.size()) {
            _at = 0;
        }
        return out;
    }

private:
    std::vector<float> _line;
    size_t _at = 0;
};

struct Channel {
    std::vector<Comb> Combs;
    std::vector<Allpass> Allpasses;

    double Process(double x) {
        double sum = 0.0;
        for (Comb& comb : Combs) {
            sum += comb.Process(x);
        }
        for (Allpass& allpass : Allpasses) {
            sum = allpass.Process(sum);
        }
        return sum;
    }
};

Channel MakeChannel(int spread, double feedback, double damping) {
    // Mutually prime lengths (in samples at 44.1 kHz, scaled to our rate) so the echoes never
    // line up into a ring.
    static constexpr int CombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int AllpassLengths[4] = {556, 441, 341, 225};
    constexpr double Scale = 48000.0 / 44100.0;
    Channel channel;
    for (int length : CombLengths) {
        // The cast drops the fraction: the first comb is 1116 * 48000 / 44100 = 1214 samples on
        // the left and, with a spread of 23, 1239 on the right.
        channel.Combs.emplace_back(static_cast<size_t>((length + spread) * Scale), feedback,
                                   damping);
    }
    for (int length : AllpassLengths) {
        channel.Allpasses.emplace_back(static_cast<size_t>((length + spread) * Scale));
    }
    return channel;
}

}  // namespace

void AddReverb(StereoBuffer& buffer, double mix, double size, double damping, double predelay,
               double highpass) {
    if (mix <= 0.0) {
        return;
    }
    // Clamping keeps the feedback between 0.7 and 0.98, so the combs decay whatever `size` is
    // given; 0.5 gives 0.84.
    const double feedback = 0.7 + 0.28 * std::clamp(size, 0.0, 1.0);
    const double damp = 0.05 + 0.5 * std::clamp(damping, 0.0, 1.0);
    Channel left = MakeChannel(0, feedback, damp);
    Channel right = MakeChannel(23, feedback, damp);
    const int64_t delay = static_cast<int64_t>(predelay * SampleRate);
    const int64_t frames = buffer.Frames();
    Svf clean;
    clean.Set(highpass, 0.7);
    // The combs' input gain keeps the wet level near the dry one at mix 1.
    const double inputGain = 0.03;
    // The send runs `delay` frames behind: a short ring of the dry signal, so the wet signal can
    // be added into the buffer in place.
    std::vector<float> send(static_cast<size_t>(delay) + 1, 0.0f);
    size_t sendAt = 0;
    for (int64_t i = 0; i < frames; ++i) {
        const size_t at = static_cast<size_t>(i);
        send[sendAt] = 0.5f * (buffer.Left[at] + buffer.Right[at]);
        // Stepping on before the read lands on the oldest sample, `delay` frames back. With no
        // predelay the ring has one slot, and the read returns the sample just written.
        if (++sendAt == send.size()) {
            sendAt = 0;
        }
        const double x = clean.Highpass(send[sendAt]) * inputGain;
        buffer.Left[at] += static_cast<float>(mix * left.Process(x));
        buffer.Right[at] += static_cast<float>(mix * right.Process(x));
    }
}

}  // namespace GlimmoSynth
