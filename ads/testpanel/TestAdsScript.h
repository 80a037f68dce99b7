#pragma once

#include "engine/object/Component.h"

namespace OrbAds {

// The studio's ads test panel: every button forwards one call to the facade or an adapter.
class TestAdsScript final : public Engine::Component {
    ENGINE_TYPE("OrbAds.TestAdsScript")
};

}  // namespace OrbAds
