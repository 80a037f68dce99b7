// Placeholder until the bootstrap is built.
#include "ads/bootstrap/AdsLoader.h"
#include "ads/bootstrap/AppTracking.h"
#include "ads/bootstrap/AppstoreHandler.h"
#include "ads/bootstrap/NativeAdsManager.h"

namespace OrbAds {

void AdsLoader::OnRuntimeInitialized() {}
void AdsLoader::Start() {}
// The co_return makes this body a coroutine, which is how it can yield an Engine::Routine without
// a return statement. The routine finishes with no wait and no work.
Engine::Routine AdsLoader::Bootstrap() {
    co_return;
}
void NativeAdsController::OnEnable() {}
void NativeAdsController::OnDisable() {}
void AppstoreHandler::DeclareMessages(Engine::MessageTable&) {}
void AppstoreHandler::openAppInStore(const std::string&) {}
void AppstoreHandler::appstoreClosed() {}
void AppstoreHandler::ShowOverlay(const std::string&) {}
void AppstoreHandler::CloseOverlay() {}
void AppTracking::Reflect(Engine::Reflector&) {}
void AppTracking::DeclareMessages(Engine::MessageTable&) {}
void AppTracking::ShowTracking() {}
void AppTracking::Awake() {}
void AppTracking::Start() {}
// As in Bootstrap, the lone co_return is what makes this a coroutine; DelayInTracking is not read
// in this body.
Engine::Routine AppTracking::TrackAfterDelay() {
    co_return;
}

}  // namespace OrbAds
