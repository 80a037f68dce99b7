#pragma once

#include "ads/AdsTypes.h"
#include "game/GameTypes.h"
#include "tests/engine/support/EngineFixture.h"

namespace GameTests {

// A headless engine that knows the engine's, the ads package's and the game's types.
class GameFixture : public EngineTests::EngineFixture {
protected:
    void RegisterTypes(Engine::TypeRegistry& types) override {
        OrbAds::RegisterAdsTypes(types);
        GlimmoEncore::RegisterGameTypes(types);
    }
};

}  // namespace GameTests
