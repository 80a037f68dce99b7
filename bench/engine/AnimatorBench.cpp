// One engine frame of N animators, each looping a state of 8 sprites at 12 frames per second
// with E events spread over its 2/3 s pass, delivered to a component on the same object: the
// cost of the animation pass per animator per frame (the rest of the frame is near nothing
// here: no component has an Update).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchFolder.h"
#include "engine/anim/Animator.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/object/Messages.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/SpriteRenderer.h"

namespace {

// Shared by all counters and never reset; it only gives the handler a visible effect.
int64_t Beats = 0;

class BeatCounter final : public Engine::Component {
    ENGINE_TYPE("Bench.BeatCounter")
public:
    // The name must match the "function" that WriteContent puts in each event, as the event finds
    // its handler by it.
    void DeclareMessages(Engine::MessageTable& table) override {
        table.Add("Beat", &BeatCounter::Beat);
    }
    // Adds the argument's length, not its value. DoNotOptimize keeps the compiler from dropping
    // the sum.
    void Beat(const std::string& argument) { benchmark::DoNotOptimize(Beats += argument.size()); }
};

// The folder comes first because ofstream creates none. The stream is a temporary, so the file is
// closed when the statement ends and can be read at once.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Writes eight sprites and one looping controller, and gives back the content folder. The event
// count is part of the controller's name, so the variants with 2 and 40 events do not overwrite
// each other.
std::filesystem::path WriteContent(int64_t events) {
    auto content = Bench::PrivateFolder() / "animator" / "content";
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (int i = 0; i < 8; ++i) {
        std::string name = "Frame" + std::to_string(i);
        WriteFile(content / "sprites" / (name + ".sprite.json"),
                  R"({"image": "sheet.png", "rect": {"x": 0, "y": 0, "width": 8, "height": 8}})");
        frames.push_back(name);
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int64_t i = 0; i < events; ++i) {
        // Spreads the events evenly from 0 and keeps the last one inside the pass: 2 events fall
        // at 0 and 0.333 s, 40 lie 1/60 s apart with the last at 0.65 s of 0.667 s. With no events
        // the loop never runs, so nothing is divided by zero.
        list.push_back({{"time", static_cast<double>(i) * (8.0 / 12) / static_cast<double>(events)},
                        {"function", "Beat"},
                        {"argument", i}});
    }
    // The brace depth matters to the JSON library: a list of name and value pairs becomes an
    // object, and the extra level around it makes "states" an array with one state.
    nlohmann::ordered_json controller = {{"states",
                                          {{{"name", "Loop1"},
                                            {"loop", true},
                                            {"frameRate", 12},
                                            {"frames", frames},
                                            {"events", list}}}}};
    WriteFile(content / "anim" / ("Loop" + std::to_string(events) + ".controller.json"),
              controller.dump());
    return content;
}

void AnimatorFrame(benchmark::State& state) {
    const int64_t animators = state.range(0);
    const int64_t events = state.range(1);
    std::filesystem::path content = WriteContent(events);
    Engine::HeadlessDriver driver({content, content.parent_path() / "data"});
    auto controller = driver.GetRuntime().GetResources().Load<Engine::AnimatorController>(
        "Loop" + std::to_string(events));
    // Without this check, the loop would time animators that have nothing to play.
    if (!controller) {
        state.SkipWithError("the controller did not load");
        return;
    }
    for (int64_t i = 0; i < animators; ++i) {
        Engine::GameObject& object = driver.GetWorld().CreateObject("Dancer");
        object.AddComponent<Engine::SpriteRenderer>();
        object.AddComponent<BeatCounter>();
        object.AddComponent<Engine::Animator>().SetController(controller);
    }
    // Two untimed frames keep the first-frame work of the new objects out of the measurement.
    driver.StepFrames(2);
    for (auto _ : state) {
        driver.Step();
    }
    // Rate and invert together give time divided by count: 1000 frames of 100 animators in 0.05 s
    // show as 500 ns per animator per frame.
    state.counters["per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations() * animators),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Both runs have 100 animators, so the difference between them is the cost of 38 more events per
// pass.
BENCHMARK(AnimatorFrame)->Args({100, 2})->Args({100, 40})->Unit(benchmark::kMicrosecond);

// The same frame without animators, to tell the animation pass from the frame around it.
void EmptyFrame(benchmark::State& state) {
    // Writes the same content as the run with 2 events, though no controller is loaded, so both
    // drivers start from like folders.
    std::filesystem::path content = WriteContent(2);
    Engine::HeadlessDriver driver({content, content.parent_path() / "data"});
    for (int64_t i = 0; i < state.range(0); ++i) {
        Engine::GameObject& object = driver.GetWorld().CreateObject("Dancer");
        object.AddComponent<Engine::SpriteRenderer>();
        // The objects match those of AnimatorFrame except for the Animator; keep the two in step,
        // or the difference measures more than animation.
        object.AddComponent<BeatCounter>();
    }
    driver.StepFrames(2);
    for (auto _ : state) {
        driver.Step();
    }
}
// The count matches the 100 animators above, so the two frame times can be subtracted directly.
BENCHMARK(EmptyFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
