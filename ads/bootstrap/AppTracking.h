#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace OrbAds {

// Asks for the platform's ad-tracking permission, after a delay or from a button. An iOS
// prompt; nothing on Android.
class AppTracking : public Engine::Component {
    ENGINE_TYPE("OrbAds.AppTracking")
public:
    // The registered instance, without searching.
    static Engine::Ref<AppTracking> Instance() { return _Instance; }

    float DelayInTracking = 0;
    bool Manual = false;

    void Reflect(Engine::Reflector& reflector) override;
    void DeclareMessages(Engine::MessageTable& table) override;

    void ShowTracking();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine TrackAfterDelay();

    static inline Engine::Ref<AppTracking> _Instance;
};

}  // namespace OrbAds
