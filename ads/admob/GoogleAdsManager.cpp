#include "ads/admob/GoogleAdsManager.h"

#include "ads/config/AdsConfigLoader.h"
#include "engine/reflect/Reflector.h"

namespace OrbAds {

void GoogleAdsManager::Reflect(Engine::Reflector& reflector) {
    reflector.Field("DebugMode", DebugMode);
}

void GoogleAdsManager::Start() {
    if (auto loader = AdsConfigLoader::Instance()) {
        ads = loader->adsConfigAndroid;
    }
}

}  // namespace OrbAds
