#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/contracts/Callbacks.h"
#include "ads/contracts/InstanceSlot.h"
#include "ads/facade/AdsOrder.h"
#include "engine/object/Component.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/routine/Routine.h"

namespace OrbAds {

class GoogleAdsManager;
class LevelPlayAdsManager;
class MaxAdsManager;

// The one door through which the game asks for ads. It measures the device's memory, runs the
// start sequence (consent, first banner, app-open ad), initialises the networks, keeps their
// ads preloaded and decides by the order strings which network shows each ad.
class AdsManager : public Engine::Component {
    ENGINE_TYPE("OrbAds.AdsManager")
public:
    enum class BannerType { SmallBanner = 0, LargeBanner = 1, None = 2 };
    enum class BannerPosition { Top = 0, Bottom = 1 };
    enum class BannerBehavior { HideBanner = 0, DestroyBanner = 1 };
    enum class NativeBehavior { HideNative = 0, DestroyNative = 1 };
    enum class Ram { None = 0, RAM_1024 = 1, RAM_2048 = 2, RAM_3072 = 3 };

    // MB each memory tier needs, indexed by Ram.
    static constexpr int32_t MemoryNeededMB[] = {0, 1500, 2500, 3500};
    // The pref that a purchase sets to turn the ads off.
    static constexpr const char* RemoveAdsKey = "RemoveAds";

    static Engine::Ref<AdsManager> Instance() { return _Instance.RegisteredOrSearch(); }

    // Editor settings of the ads object tree, with the code defaults.
    BannerType Banner = BannerType::None;
    BannerPosition Position = BannerPosition::Top;
    BannerBehavior BannerBehaviourOnHide = BannerBehavior::DestroyBanner;
    NativeBehavior NativeBehaviourOnHide = NativeBehavior::DestroyNative;
    Ram Memory = Ram::RAM_1024;
    bool ShowAds50Percent = false;
    bool FirstMissAd = false;
    int32_t deviceMem = 0;
    int32_t deviceMemNeeded = 0;
    bool Disable = false;
    bool DisableInhouse = false;
    std::string InterstitalAdsOrder = "AIM";
    std::string RewardedAdsOrder = "AIM";
    std::vector<AdsOrder> interstitialOrder;
    std::vector<AdsOrder> rewardedOrder;

    void Reflect(Engine::Reflector& reflector) override;
    void DeclareMessages(Engine::MessageTable& table) override;

    // Initialises the three networks and starts preloading.
    void Init();
    // Rebuilds both order lists from the order strings.
    void AssignOrder();
    // Rewrites the first entries of each list from its string; the lists must be long enough.
    void UpdateList();
    bool HaveMemory() const { return deviceMem >= deviceMemNeeded; }

    // Requests; none of them fails towards the caller.
    void ShowAds();
    void ShowRewardedAds();
    void ShowRewardedAds(RewardAction rewardedAction);
    void ShowAppOpenAd();
    void ShowBanner();
    void ShowNativeAd();

    void RemoveAds();
    bool NoAdsPurchased() const;
    // Restarts the preload pass and sets the time scale to 1; until consent is settled it does
    // neither (the consent step's completion initialises the networks, which reloads).
    void LoadAd();
    // A network's app-open ad is on screen: the impression the facade owes for its show request
    // of that network ('A' or 'M') is reported now, and only now.
    void AppOpenShown(char network);
    // A full garbage collection, then the release of assets nothing references.
    void ClearMemory();

    // Store and privacy links.
    void RateUs();
    void MoreGames();
    void OpenPrivacyPolicy();

protected:
    void Awake() override { _Instance.Claim(*this); }
    void Start() override;

private:
    Engine::Routine StartSequence();
    void GetRam();
    // Stores "FirstAdMiss" on the first interstitial request ever; true when that one request
    // is to be skipped.
    bool SkipFirstInterstitial();
    void InterstitialAds();
    // Shows on the network of this letter if it is ready; true once a show was asked for.
    bool ShowInterstitialOn(char network);
    void HideEveryBanner();
    void RewardedAds(RewardAction rewardedAction);
    bool ShowRewardedOn(char network, const RewardAction& rewardedAction);
    void AppOpenAds();
    void BannerAds();
    void NativeBannerAds();
    Engine::Routine LoadingAds();
    // No loads while consent is open or while a full-screen ad is up: a reload would drop it.
    bool PreloadMustWait() const;
    Engine::Routine ShowBannerAfterRemoval();
    void OpenStorePage(const char* operation);

    static inline InstanceSlot<AdsManager> _Instance;
    bool _showAdToggle = true;
    // The network letter and the impression event of the last app-open show request.
    std::optional<std::pair<char, std::string>> _owedAppOpenImpression;
    Engine::RoutineHandle _co;
    Engine::Ref<GoogleAdsManager> _googleAdsManager;
    Engine::Ref<MaxAdsManager> _maxAdsManager;
    Engine::Ref<LevelPlayAdsManager> _levelPlayAdsManager;
};

}  // namespace OrbAds

template <>
struct Engine::EnumInfo<OrbAds::AdsManager::BannerType> {
    static std::span<const EnumEntry> Entries();
};
template <>
struct Engine::EnumInfo<OrbAds::AdsManager::BannerPosition> {
    static std::span<const EnumEntry> Entries();
};
template <>
struct Engine::EnumInfo<OrbAds::AdsManager::BannerBehavior> {
    static std::span<const EnumEntry> Entries();
};
template <>
struct Engine::EnumInfo<OrbAds::AdsManager::NativeBehavior> {
    static std::span<const EnumEntry> Entries();
};
template <>
struct Engine::EnumInfo<OrbAds::AdsManager::Ram> {
    static std::span<const EnumEntry> Entries();
};
