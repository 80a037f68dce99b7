// One engine frame over N objects (each with a trivial Update and one waiting routine) against
// a plain loop of N virtual calls: the engine's per-frame overhead, as a multiple of the loop.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/runtime/Engine.h"

namespace {

int64_t Counter = 0;

class Ticker final : public Engine::Component {
    ENGINE_TYPE("Bench.Ticker")
public:
    Engine::Routine Wait() { co_await Engine::WaitSeconds{1e9}; }

protected:
    void Update() override { benchmark::DoNotOptimize(++Counter); }
};

void EngineFrame(benchmark::State& state) {
    auto folder = Bench::PrivateFolder() / "engine-frame";
    std::filesystem::create_directories(folder / "content");
    Engine::HeadlessDriver driver({folder / "content", folder / "data"});
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto& ticker = driver.GetWorld().CreateObject("Ticker").AddComponent<Ticker>();
        ticker.StartRoutine(ticker.Wait());
    }
    driver.StepFrames(2);  // starts, then the first rebuild of the update list
    for (auto _ : state) {
        driver.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(EngineFrame)->Arg(1000);

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainTicker final : PlainBase {
    void Update() override { benchmark::DoNotOptimize(++Counter); }
};
// A second implementation keeps the calls truly virtual, as they are in the engine, where the
// compiler cannot guess the one class behind the pointer and inline it.
struct OtherTicker final : PlainBase {
    void Update() override { benchmark::DoNotOptimize(--Counter); }
};

void PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (state.range(1) == 0) {
            objects.push_back(std::make_unique<PlainTicker>());
        } else {
            objects.push_back(std::make_unique<OtherTicker>());
        }
    }
    for (auto _ : state) {
        for (auto& object : objects) {
            object->Update();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlainVirtualLoop)->Args({1000, 0});

}  // namespace
