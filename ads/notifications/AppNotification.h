#pragma once

#include "engine/object/Component.h"

namespace OrbAds {

class AppNotification final : public Engine::Component {
    ENGINE_TYPE("OrbAds.AppNotification")
};

}  // namespace OrbAds
