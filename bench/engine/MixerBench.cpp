#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace {

// A two-second stereo loop, the size of a stage character's loop.
std::vector<std::shared_ptr<Engine::AudioClip>> MakeLoops(int count, int rate) {
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    for (int c = 0; c < count; ++c) {
        std::vector<float> samples(static_cast<size_t>(2 * 2 * rate));
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] =
                0.05f * static_cast<float>(std::sin(0.001 * (c + 1) * static_cast<double>(i)));
        }
        clips.push_back(std::make_shared<Engine::AudioClip>(2, rate, std::move(samples)));
    }
    return clips;
}

// Frames mixed per second of one core for 16 looping stereo voices; the "RealTimeMultiple" counter
// is that rate over the mixer's 48 kHz.
void MixSixteenLoopingVoices(benchmark::State& state) {
    constexpr int rate = 48000;
    constexpr int voices = 16;
    const int block = static_cast<int>(state.range(0));
    auto clips = MakeLoops(voices, rate);
    Engine::Mixer mixer(rate);
    for (int v = 0; v < voices; ++v) {
        Engine::MixerCommand play;
        play.Type = Engine::MixerCommand::Kind::Play;
        play.Loop = true;
        play.Source = static_cast<uint32_t>(v + 1);
        play.Clip = clips[static_cast<size_t>(v)].get();
        play.Frame = 97 * v;  // staggered, as loops started on different frames are
        play.Volume = 0.8f;
        mixer.Submit(play);
    }
    std::vector<float> out(static_cast<size_t>(2 * block));
    for (auto _ : state) {
        mixer.Render(out.data(), block);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations()) * block;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["RealTimeMultiple"] =
        benchmark::Counter(frames / rate, benchmark::Counter::kIsRate);
}
BENCHMARK(MixSixteenLoopingVoices)->Arg(512)->Arg(256)->Arg(1024);

}  // namespace
