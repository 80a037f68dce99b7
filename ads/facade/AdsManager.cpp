// Placeholder until the facade is built.
#include "ads/facade/AdsManager.h"

#include "ads/admob/GoogleAdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/max/MaxAdsManager.h"
#include "engine/reflect/Reflector.h"

namespace OrbAds {

void AdsOrder::Reflect(Engine::Reflector&) {}
void AdsManager::Reflect(Engine::Reflector&) {}
void AdsManager::DeclareMessages(Engine::MessageTable&) {}
void AdsManager::Init() {}
void AdsManager::AssignOrder() {}
void AdsManager::UpdateList() {}
void AdsManager::ShowAds() {}
void AdsManager::ShowRewardedAds() {}
void AdsManager::ShowRewardedAds(RewardAction) {}
void AdsManager::ShowAppOpenAd() {}
void AdsManager::ShowBanner() {}
void AdsManager::ShowNativeAd() {}
void AdsManager::RemoveAds() {}
bool AdsManager::NoAdsPurchased() const {
    return false;
}
void AdsManager::LoadAd() {}
void AdsManager::ClearMemory() {}
void AdsManager::RateUs() {}
void AdsManager::MoreGames() {}
void AdsManager::OpenPrivacyPolicy() {}
void AdsManager::Start() {}
Engine::Routine AdsManager::StartSequence() {
    co_return;
}
void AdsManager::GetRam() {}
void AdsManager::InterstitialAds() {}
void AdsManager::RewardedAds(RewardAction) {}
void AdsManager::AppOpenAds() {}
void AdsManager::BannerAds() {}
void AdsManager::NativeBannerAds() {}
Engine::Routine AdsManager::LoadingAds() {
    co_return;
}

}  // namespace OrbAds

namespace Engine {
std::span<const EnumEntry> EnumInfo<OrbAds::AdsManager::BannerType>::Entries() {
    static constexpr EnumEntry entries[] = {{"SmallBanner", 0}, {"LargeBanner", 1}, {"None", 2}};
    return entries;
}
std::span<const EnumEntry> EnumInfo<OrbAds::AdsManager::BannerPosition>::Entries() {
    static constexpr EnumEntry entries[] = {{"Top", 0}, {"Bottom", 1}};
    return entries;
}
std::span<const EnumEntry> EnumInfo<OrbAds::AdsManager::BannerBehavior>::Entries() {
    static constexpr EnumEntry entries[] = {{"HideBanner", 0}, {"DestroyBanner", 1}};
    return entries;
}
std::span<const EnumEntry> EnumInfo<OrbAds::AdsManager::NativeBehavior>::Entries() {
    static constexpr EnumEntry entries[] = {{"HideNative", 0}, {"DestroyNative", 1}};
    return entries;
}
std::span<const EnumEntry> EnumInfo<OrbAds::AdsManager::Ram>::Entries() {
    static constexpr EnumEntry entries[] = {
        {"None", 0}, {"RAM_1024", 1}, {"RAM_2048", 2}, {"RAM_3072", 3}};
    return entries;
}
}  // namespace Engine
