#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game/core/Singleton.h"

namespace Engine {
class Text;
}

namespace GlimmoEncore {

// The countdown to the next forced interstitial; announced for its last 5 seconds.
class WatchAdController final : public Singleton<WatchAdController> {
    ENGINE_TYPE("GlimmoEncore.WatchAdController")
public:
    bool isActive = false;
    float forceAdTime = 120;
    Engine::Ref<Engine::GameObject> timerPanel;
    Engine::Ref<Engine::Text> timerTxt;
    float adTimer = 0;

    void Reflect(Engine::Reflector& reflector) override;

    void InterAdsTimer();
    void Activate(bool value);
    void ForceTimerAd();
    void ResetTimer();

protected:
    void Start() override;
    void Update() override;

private:
    // The whole seconds the text last showed, and where: the text changes only with them.
    double _shownSeconds = 0;
    Engine::Ref<Engine::Text> _shownOn;
};

}  // namespace GlimmoEncore
