#pragma once

#include <memory>

#include "engine/content/Template.h"
#include "engine/object/Component.h"

namespace OrbAds {

// Creates the reminder objects under its own object and prepares the scheduler when it starts.
class NotificationController final : public Engine::Component {
    ENGINE_TYPE("OrbAds.NotificationController")
public:
    std::shared_ptr<Engine::Template> NotificationsPrefab;

    void Reflect(Engine::Reflector& reflector) override;

    // Instantiates the prefab as a child, then registers the channel and clears what an earlier
    // run left scheduled or in the tray.
    void Init();

protected:
    void Start() override;
};

}  // namespace OrbAds
