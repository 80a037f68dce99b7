#pragma once

#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace OrbAds {

// The reminder texts, one drawn at random for each reminder.
class AppNotifications final : public Engine::DataAsset {
    ENGINE_TYPE("OrbAds.AppNotifications")
public:
    std::vector<std::string> Notifications;

    void Reflect(Engine::Reflector& reflector) override;
};

}  // namespace OrbAds
