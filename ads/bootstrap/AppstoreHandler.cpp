#include "ads/bootstrap/AppstoreHandler.h"

#include "engine/object/Messages.h"
#include "engine/runtime/Engine.h"

namespace OrbAds {

void AppstoreHandler::DeclareMessages(Engine::MessageTable& table) {
    table.Add("openAppInStore", &AppstoreHandler::openAppInStore);
    table.Add("appstoreClosed", &AppstoreHandler::appstoreClosed);
    table.Add("ShowOverlay", &AppstoreHandler::ShowOverlay);
    table.Add("CloseOverlay", &AppstoreHandler::CloseOverlay);
}

// The App Store overlay belongs to the iOS store plugin, which this build does not carry; the
// store operations are kept so content bound to them still resolves.
void AppstoreHandler::openAppInStore(const std::string&) {}

void AppstoreHandler::ShowOverlay(const std::string&) {}

void AppstoreHandler::CloseOverlay() {}

void AppstoreHandler::appstoreClosed() {
    Engine::LogInfo("AppstoreHandler:: Appstore closed.");
}

}  // namespace OrbAds
