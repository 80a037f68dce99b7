#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "ads/AdsTypes.h"
#include "ads/bootstrap/AdsLoader.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "game/GameTypes.h"

namespace Bench {

// The real game headless, from the source and generated content, keeping its data in `data`
// (emptied first), with `scene` loaded: what a benchmark of the game's own frames starts from.
inline std::unique_ptr<Engine::HeadlessDriver> StartGame(const std::filesystem::path& data,
                                                         std::string_view scene) {
    std::filesystem::remove_all(data);
    Engine::HeadlessOptions options;
    options.ContentDir = GLIMMO_SOURCE_CONTENT_DIR;
    options.MoreContentDirs = {GLIMMO_GENERATED_CONTENT_DIR};
    options.DataDir = data;
    auto driver = std::make_unique<Engine::HeadlessDriver>(options);
    Engine::Runtime& runtime = driver->GetRuntime();
    OrbAds::RegisterAdsTypes(runtime.Types());
    GlimmoEncore::RegisterGameTypes(runtime.Types());
    runtime.MakeCurrent();
    OrbAds::AdsLoader::OnRuntimeInitialized();
    driver->LoadScene(scene);
    return driver;
}

}  // namespace Bench
