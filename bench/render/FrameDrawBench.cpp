// What drawing a frame of the first chapter costs, over the game's real content: building its
// draw list from the scene, and drawing that list in software at the device's size (the cost
// of a headless screenshot, and an upper bound for a window, whose GPU does the filling).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/support/BenchFolder.h"
#include "bench/support/GameDriver.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/SceneDrawList.h"
#include "sdks/sandbox/SandboxAdStage.h"

namespace {

// The chapter a few seconds in, its tray and settings laid out, every ad closed.
struct ChapterFrame {
    std::filesystem::path Data = Bench::PrivateFolder() / "frame-draw";
    std::unique_ptr<Engine::HeadlessDriver> Driver;

    ChapterFrame() {
        Driver = Bench::StartGame(Data, "GameplayMode1");
        Engine::Runtime& runtime = Driver->GetRuntime();
        auto& ads = Sdks::SandboxAdStage::For(runtime);
        for (int frame = 0; frame < 180; ++frame) {
            while (ads.CloseTop()) {
            }
            Driver->Step();
        }
    }
    ~ChapterFrame() { std::filesystem::remove_all(Data); }

    Engine::DrawList Build() {
        Engine::Runtime& runtime = Driver->GetRuntime();
        return Engine::BuildSceneDrawList(runtime.GetWorld(), runtime.GetDevice());
    }
};

ChapterFrame& Chapter() {
    static ChapterFrame chapter;
    return chapter;
}

void BM_BuildChapterDrawList(benchmark::State& state) {
    ChapterFrame& chapter = Chapter();
    size_t commands = 0;
    for (auto _ : state) {
        Engine::DrawList list = chapter.Build();
        commands = list.Commands.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_BuildChapterDrawList);

void BM_DrawChapterInSoftware(benchmark::State& state) {
    ChapterFrame& chapter = Chapter();
    const Engine::DrawList list = chapter.Build();
    auto frame = Engine::SdlOffscreen::Create(list.Width, list.Height,
                                              chapter.Driver->GetRuntime().GetLog());
    if (!frame) {
        state.SkipWithError("no software frame");
        return;
    }
    // The first draw loads every picture; the loop measures the frames after it.
    frame->Draw(list);
    for (auto _ : state) {
        frame->Draw(list);
        benchmark::DoNotOptimize(frame->PixelAt(list.Width / 2, list.Height / 2));
    }
}
BENCHMARK(BM_DrawChapterInSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
