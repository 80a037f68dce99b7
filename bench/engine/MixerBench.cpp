#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Pcm16.h"
#include "engine/audio/WavWriter.h"

namespace {

constexpr int Rate = 48000;

// Eight-second 16-bit stereo loops, the size and format of a stage character's loop: six of
// them are more than a core's own caches hold, as on the stage.
std::vector<std::shared_ptr<Engine::AudioClip>> MakeLoops(int count) {
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    for (int c = 0; c < count; ++c) {
        std::vector<int16_t> samples(static_cast<size_t>(2 * 8 * Rate));
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int16_t>(
                std::lround(1600 * std::sin(0.001 * (c + 1) * static_cast<double>(i))));
        }
        clips.push_back(std::make_shared<Engine::AudioClip>(2, Rate, std::move(samples)));
    }
    return clips;
}

// A mixer with `voices` loops playing, started on staggered frames as a stage's are.
std::unique_ptr<Engine::Mixer> StartLoops(
    const std::vector<std::shared_ptr<Engine::AudioClip>>& clips) {
    auto mixer = std::make_unique<Engine::Mixer>(Rate);
    for (size_t v = 0; v < clips.size(); ++v) {
        Engine::MixerCommand play;
        play.Type = Engine::MixerCommand::Kind::Play;
        play.Loop = true;
        play.Source = static_cast<uint32_t>(v + 1);
        play.Clip = clips[v].get();
        play.Frame = 97 * static_cast<int64_t>(v);
        play.Volume = 0.8f;
        mixer->Submit(play);
    }
    return mixer;
}

void CountFrames(benchmark::State& state, int block) {
    const double frames = static_cast<double>(state.iterations()) * block;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    // Seconds of sound made per second of one core.
    state.counters["RealTimeMultiple"] =
        benchmark::Counter(frames / Rate, benchmark::Counter::kIsRate);
}

// Blocks of the mix of `voices` looping voices; with recording, each block also goes to a
// 16-bit WAV file (on /dev/null, so the disk does not time it) as --record-mix writes it.
void MixLoops(benchmark::State& state, int voices, bool record) {
    const int block = static_cast<int>(state.range(0));
    auto clips = MakeLoops(voices);
    auto mixer = StartLoops(clips);
    std::unique_ptr<Engine::WavWriter> writer;
    if (record) {
        writer = std::make_unique<Engine::WavWriter>("/dev/null", Rate);
    }
    std::vector<float> out(static_cast<size_t>(2 * block));
    for (auto _ : state) {
        mixer->Render(out.data(), block);
        if (writer) {
            writer->Write(out);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    CountFrames(state, block);
}

void MixSixVoiceStage(benchmark::State& state) {
    MixLoops(state, 6, false);
}
BENCHMARK(MixSixVoiceStage)->Arg(512)->Arg(800);

void MixSixVoiceStageRecorded(benchmark::State& state) {
    MixLoops(state, 6, true);
}
BENCHMARK(MixSixVoiceStageRecorded)->Arg(512)->Arg(800);

void MixSixteenLoopingVoices(benchmark::State& state) {
    MixLoops(state, 16, false);
}
BENCHMARK(MixSixteenLoopingVoices)->Arg(512)->Arg(256)->Arg(1024);

// The WAV writer's conversion alone: a block of stereo floats to 16-bit samples.
void ConvertBlockToPcm16(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    std::vector<float> in(static_cast<size_t>(2 * block));
    for (size_t i = 0; i < in.size(); ++i) {
        in[i] = 0.9f * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    }
    std::vector<int16_t> out(in.size());
    for (auto _ : state) {
        Engine::ToPcm16(in, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    CountFrames(state, block);
}
BENCHMARK(ConvertBlockToPcm16)->Arg(512);

}  // namespace
