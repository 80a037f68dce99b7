// Placeholder until the facade is built.
#include "ads/facade/AdsManager.h"

#include "ads/admob/GoogleAdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/max/MaxAdsManager.h"
#include "engine/reflect/Reflector.h"

#include <stdexcept>
#include <string>

namespace OrbAds {

void AdsOrder::Reflect(Engine::Reflector& reflector) {
    // Visitors read and write during the call, so the letter can travel as text.
    std::string letter = Character == '\0' ? std::string() : std::string(1, Character);
    reflector.Field("Character", letter);
    Character = letter.empty() ? '\0' : letter.front();
    reflector.Field("orderNumber", orderNumber);
}
void AdsManager::Reflect(Engine::Reflector&) {}
void AdsManager::DeclareMessages(Engine::MessageTable&) {}
void AdsManager::Init() {}
namespace {

std::vector<AdsOrder> OrderList(const std::string& order) {
    std::vector<AdsOrder> list;
    list.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        list.emplace_back(order[i], static_cast<int32_t>(i + 1));
    }
    return list;
}

// A list shorter than its string fails here, after the caller's earlier steps took effect.
void RewriteList(const std::string& order, std::vector<AdsOrder>& list, const char* listName) {
    for (size_t i = 0; i < order.size(); ++i) {
        if (i >= list.size()) {
            throw std::out_of_range(std::string(listName) + " has " + std::to_string(list.size()) +
                                    " entries but its order string \"" + order + "\" has " +
                                    std::to_string(order.size()));
        }
        list[i].Character = order[i];
        list[i].orderNumber = static_cast<int32_t>(i + 1);
    }
}

}  // namespace

void AdsManager::AssignOrder() {
    interstitialOrder = OrderList(InterstitalAdsOrder);
    rewardedOrder = OrderList(RewardedAdsOrder);
}

void AdsManager::UpdateList() {
    RewriteList(InterstitalAdsOrder, interstitialOrder, "interstitialOrder");
    RewriteList(RewardedAdsOrder, rewardedOrder, "rewardedOrder");
}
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
