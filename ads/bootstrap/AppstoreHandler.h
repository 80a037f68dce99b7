#pragma once

#include <string>

#include "ads/bootstrap/Singleton.h"

namespace OrbAds {

// The App Store overlay of the iOS build; its store operations do nothing on Android.
class AppstoreHandler : public Singleton<AppstoreHandler> {
    ENGINE_TYPE("OrbAds.AppstoreHandler")
public:
    void DeclareMessages(Engine::MessageTable& table) override;

    void openAppInStore(const std::string& appID);
    void appstoreClosed();
    void ShowOverlay(const std::string& appID);
    void CloseOverlay();
};

}  // namespace OrbAds
