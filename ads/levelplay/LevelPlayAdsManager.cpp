#include "ads/levelplay/LevelPlayAdsManager.h"

#include "ads/admob/GoogleAdsManager.h"
#include "ads/config/AdsConfigLoader.h"
#include "engine/reflect/Reflector.h"

namespace OrbAds {

void LevelPlayAdsManager::Reflect(Engine::Reflector& reflector) {
    reflector.Field("ShowDebug", ShowDebug);
}

void LevelPlayAdsManager::Start() {
    if (auto loader = AdsConfigLoader::Instance()) {
        ads = loader->adsConfigAndroid;
    }
}

void LevelPlayAdsManager::AppOpenState(bool status) {
    GoogleAdsManager::Instance()->CanShowAppOpen = status;
}

}  // namespace OrbAds
