// Placeholder until the stage issue fills it in; the owner replaces this file whole.
#include "game/hooks/WatchAdController.h"

namespace GlimmoEncore {

void WatchAdController::Reflect(Engine::Reflector&) {}
void WatchAdController::InterAdsTimer() {}
void WatchAdController::Activate(bool value) {
    isActive = value;
}
void WatchAdController::ForceTimerAd() {}
void WatchAdController::ResetTimer() {}
void WatchAdController::Start() {}
void WatchAdController::Update() {}

}  // namespace GlimmoEncore
