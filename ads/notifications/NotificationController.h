#pragma once

#include "engine/object/Component.h"

namespace OrbAds {

class NotificationController final : public Engine::Component {
    ENGINE_TYPE("OrbAds.NotificationController")
};

}  // namespace OrbAds
