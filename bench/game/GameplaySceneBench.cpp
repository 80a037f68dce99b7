// What one frame of the real gameplay scene costs headless: the second chapter from the game's
// own content (its canvas, tray, panels and buttons, the stage and its clock), with all six
// slots dressed the way a player dresses them - three dragged from the tray, three more after
// their rewarded unlock - and every full-screen ad closed. One iteration is one frame's update.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/script/ScreenPoint.h"
#include "bench/support/BenchFolder.h"
#include "bench/support/GameDriver.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "game/stage/GlimmoDabu.h"
#include "sdks/sandbox/SandboxAdStage.h"

namespace {

struct FullStage {
    std::filesystem::path Data = Bench::PrivateFolder() / "gameplay-scene";
    std::unique_ptr<Engine::HeadlessDriver> Driver;
    int Dressed = 0;
    size_t Buttons = 0;

    FullStage() {
        Driver = Bench::StartGame(Data, "GameplayMode2");
        Engine::Runtime& runtime = Driver->GetRuntime();
        Play(3);
        for (int slot = 0; slot < 6; ++slot) {
            std::string icon = "Canvas/Tray/Icon" + std::to_string(slot);
            if (slot >= 3) {
                // A locked icon: its tap plays the rewarded ad, which unlocks it on its reward.
                Drag({icon}, 0);
                Step(2);
                Sdks::SandboxAdStage::For(runtime).RewardTop();
                Play(1);
            }
            Drag({icon, "Stage/Slot" + std::to_string(slot)}, 0.6);
            Play(2);
        }
        Play(5);
        for (auto* dabu : runtime.GetWorld().FindObjectsOfType<GlimmoEncore::GlimmoDabu>()) {
            Dressed += dabu->isEquipped ? 1 : 0;
        }
        Buttons = runtime.GetWorld().FindObjectsOfType<Engine::Button>().size();
    }
    ~FullStage() { std::filesystem::remove_all(Data); }

    // A frame, with any full-screen ad closed first as a player would.
    void Frame() {
        auto& ads = Sdks::SandboxAdStage::For(Driver->GetRuntime());
        while (ads.CloseTop()) {
        }
        Driver->Step();
    }

    void Play(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Frame();
        }
    }

    // Frames with whatever ad is up left on screen.
    void Step(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Driver->Step();
        }
    }

    // A tap (one point) or a drag along the points of the objects at these paths.
    void Drag(const std::vector<std::string>& paths, double seconds) {
        std::vector<Engine::Vector2> points;
        for (const std::string& path : paths) {
            auto point = GlimmoApp::ScreenPointOf(Driver->GetRuntime().GetWorld(), path);
            if (auto* found = std::get_if<Engine::Vector2>(&point)) {
                points.push_back(*found);
            }
        }
        if (points.size() != paths.size()) {
            return;
        }
        if (points.size() == 1) {
            Driver->Tap(points[0].X, points[0].Y);
        } else {
            Driver->Drag(points, seconds);
        }
        Step(seconds + 0.1);
    }
};

void BM_GameplaySceneFullStageFrame(benchmark::State& state) {
    static FullStage stage;
    for (auto _ : state) {
        stage.Frame();
    }
    state.counters["dressed"] = stage.Dressed;
    state.counters["buttons"] = static_cast<double>(stage.Buttons);
}
BENCHMARK(BM_GameplaySceneFullStageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
