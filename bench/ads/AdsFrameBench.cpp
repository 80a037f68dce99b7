// What the ads package costs a frame once it is up: an empty frame against one with the whole
// "OrbAds" tree of the game's content after its start sequence (the rating prompt's view checks
// connectivity every frame; the sandboxes' clock looks for due answers).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "ads/AdsTypes.h"
#include "ads/bootstrap/AdsLoader.h"
#include "bench/support/BenchFolder.h"
#include "engine/backend/headless/HeadlessDriver.h"

namespace {

std::filesystem::path DataFolder() {
    auto folder = Bench::PrivateFolder() / "ads";
    std::filesystem::remove_all(folder);
    return folder;
}

void AdsFrame(benchmark::State& state) {
    const bool withAds = state.range(0) != 0;
    Engine::HeadlessDriver driver({GLIMMO_CONTENT_DIR, DataFolder()});
    OrbAds::RegisterAdsTypes(driver.GetRuntime().Types());
    if (withAds) {
        OrbAds::AdsLoader::OnRuntimeInitialized();
    }
    driver.Advance(12);  // past the start sequence: consent, banner, app-open
    for (auto _ : state) {
        driver.Step();
    }
}
BENCHMARK(AdsFrame)->Arg(0)->Arg(1);

}  // namespace
