// Placeholder until the loader is built.
#include "ads/config/AdsConfigLoader.h"

namespace OrbAds {

void AdsConfigLoader::Reflect(Engine::Reflector&) {}
void AdsConfigLoader::LoadIds() {}
void AdsConfigLoader::SetField(Engine::DataAsset&, std::string_view, std::string_view) {}
AdIdsData AdsConfigLoader::parseIDs(const nlohmann::json&) {
    return {};
}
void AdsConfigLoader::Start() {}
void AdsConfigLoader::LoadIdsFromTextFile(const Engine::TextAsset*, Engine::DataAsset*) {}
Engine::Routine AdsConfigLoader::DownloadAdIdsFile() {
    co_return;
}
bool AdsConfigLoader::AssignIds(const AdIdsData&) {
    return false;
}

}  // namespace OrbAds
