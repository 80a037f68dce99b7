#include "ads/facade/AdsManager.h"

#include <exception>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/admob/GoogleAdsManager.h"
#include "ads/analytics/OrbAnalytics.h"
#include "ads/config/AdsConfigLoader.h"
#include "ads/consent/GDPRManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/links/StoreLinks.h"
#include "ads/max/MaxAdsManager.h"
#include "engine/device/Device.h"
#include "engine/device/PlatformServices.h"
#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"

namespace OrbAds {

void AdsOrder::Reflect(Engine::Reflector& reflector) {
    // Visitors read and write during the call, so the letter can travel as text.
    std::string letter = Character == '\0' ? std::string() : std::string(1, Character);
    reflector.Field("Character", letter);
    Character = letter.empty() ? '\0' : letter.front();
    reflector.Field("orderNumber", orderNumber);
}

namespace {

constexpr const char* EnableAdsKey = "EnableAds";
constexpr const char* FirstAdMissKey = "FirstAdMiss";

constexpr char AdmobLetter = 'A';
constexpr char LevelPlayLetter = 'I';
constexpr char MaxLetter = 'M';

Engine::Prefs& Prefs() {
    return Engine::Runtime::Current().GetPrefs();
}

Engine::PlatformServices& Services() {
    return Engine::Runtime::Current().Services();
}

// Without a consent manager there is no consent step to wait for.
bool ConsentSettled() {
    const Engine::Ref<GDPRManager> consent = GDPRManager::Instance();
    return !consent || consent->ConsentSettled();
}

// Runs one request's flow. An error ends that flow only: what it changed before stays, and the
// game goes on.
template <class Flow>
void RunCaught(const char* operation, Flow&& flow) {
    try {
        flow();
    } catch (const std::exception& error) {
        Engine::LogError(std::string("AdsManager.") + operation + " failed: " + error.what());
    } catch (...) {
        Engine::LogError(std::string("AdsManager.") + operation + " failed: an unknown error");
    }
}

// Every network gets a callback of its own; each runs the action only for an earned reward.
RewardedCallback RewardCallback(const RewardAction& rewardedAction) {
    return [rewardedAction](bool rewarded) {
        if (rewarded && rewardedAction) {
            rewardedAction();
        }
    };
}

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

void AdsManager::Reflect(Engine::Reflector& reflector) {
    reflector.Field("Banner", Banner);
    reflector.Field("Position", Position);
    reflector.Field("BannerBehaviourOnHide", BannerBehaviourOnHide);
    reflector.Field("NativeBehaviourOnHide", NativeBehaviourOnHide);
    reflector.Field("Memory", Memory);
    reflector.Field("ShowAds50Percent", ShowAds50Percent);
    reflector.Field("FirstMissAd", FirstMissAd);
    reflector.Field("deviceMem", deviceMem);
    reflector.Field("deviceMemNeeded", deviceMemNeeded);
    reflector.Field("Disable", Disable);
    reflector.Field("DisableInhouse", DisableInhouse);
    reflector.Field("InterstitalAdsOrder", InterstitalAdsOrder);
    reflector.Field("RewardedAdsOrder", RewardedAdsOrder);
    reflector.Field("interstitialOrder", interstitialOrder);
    reflector.Field("rewardedOrder", rewardedOrder);
}

void AdsManager::DeclareMessages(Engine::MessageTable& table) {
    table.Add("ShowAds", &AdsManager::ShowAds);
    table.Add("ShowRewardedAds", static_cast<void (AdsManager::*)()>(&AdsManager::ShowRewardedAds));
    table.Add("ShowAppOpenAd", &AdsManager::ShowAppOpenAd);
    table.Add("ShowBanner", &AdsManager::ShowBanner);
    table.Add("ShowNativeAd", &AdsManager::ShowNativeAd);
    table.Add("RemoveAds", &AdsManager::RemoveAds);
    table.Add("LoadAd", &AdsManager::LoadAd);
    table.Add("RateUs", &AdsManager::RateUs);
    table.Add("MoreGames", &AdsManager::MoreGames);
    table.Add("OpenPrivacyPolicy", &AdsManager::OpenPrivacyPolicy);
}

void AdsManager::Start() {
    StartRoutine(StartSequence());
}

// Every wait is in game time, so while the consent step holds the time scale at 0 nothing
// after it moves on.
Engine::Routine AdsManager::StartSequence() {
    Services().SetKeepScreenAwake(true);
    Engine::DontDestroyOnLoad(GetGameObject());
    GetRam();
    Prefs().SetInt(EnableAdsKey, 0);
    // Lists set in the editor may be shorter than their strings, which would fail every walk.
    AssignOrder();
    _googleAdsManager = GoogleAdsManager::Instance();
    _maxAdsManager = MaxAdsManager::Instance();
    _levelPlayAdsManager = LevelPlayAdsManager::Instance();
    co_await Engine::WaitSeconds{1};

    GDPRManager::Instance()->ShowGDPR();
    co_await Engine::WaitSeconds{3};

    ShowBanner();
    co_await Engine::WaitSeconds{1};

    Prefs().SetInt(EnableAdsKey, 1);
    co_await Engine::WaitSeconds{3};

    _googleAdsManager->LoadAppOpenAd();
    co_await Engine::WaitSeconds{2};

    ShowAppOpenAd();
}

void AdsManager::GetRam() {
    deviceMem = Engine::Runtime::Current().GetDevice().MemoryMB();
    const auto tier = static_cast<size_t>(Memory);
    if (tier < std::size(MemoryNeededMB)) {
        deviceMemNeeded = MemoryNeededMB[tier];
    }
}

void AdsManager::Init() {
    _googleAdsManager->InitializeAdmob();
    _googleAdsManager->InitializeAppOpen();
    // The MAX adapter itself stays off below the memory tier.
    _maxAdsManager->Init();
    _levelPlayAdsManager->Init();
    LoadAd();
}

void AdsManager::AssignOrder() {
    interstitialOrder = OrderList(InterstitalAdsOrder);
    rewardedOrder = OrderList(RewardedAdsOrder);
}

void AdsManager::UpdateList() {
    RewriteList(InterstitalAdsOrder, interstitialOrder, "interstitialOrder");
    RewriteList(RewardedAdsOrder, rewardedOrder, "rewardedOrder");
}

void AdsManager::ShowAds() {
    if (Disable || NoAdsPurchased()) {
        return;
    }
    if (SkipFirstInterstitial()) {
        return;
    }
    if (!ShowAds50Percent) {
        RunCaught("ShowAds", [this] { InterstitialAds(); });
        return;
    }
    if (_showAdToggle) {
        RunCaught("ShowAds", [this] { InterstitialAds(); });
    }
    _showAdToggle = !_showAdToggle;
}

bool AdsManager::SkipFirstInterstitial() {
    Engine::Prefs& prefs = Prefs();
    if (prefs.HasKey(FirstAdMissKey)) {
        return false;
    }
    prefs.SetInt(FirstAdMissKey, 1);
    return FirstMissAd;
}

void AdsManager::InterstitialAds() {
    _googleAdsManager->CanShowAppOpen = false;
    UpdateList();
    bool shown = false;
    // By index: a network's show may reach back into the facade.
    for (size_t i = 0; i < interstitialOrder.size() && !shown; ++i) {
        shown = ShowInterstitialOn(interstitialOrder[i].Character);
    }
    // The network that shows reloads when its ad closes or fails, which re-allows app-open ads.
    if (shown) {
        return;
    }
    HideEveryBanner();
    _googleAdsManager->CanShowAppOpen = true;
    LoadAd();
    LogAdsEvent("Inter_Failed");
}

bool AdsManager::ShowInterstitialOn(char network) {
    switch (network) {
        case MaxLetter:
            if (_maxAdsManager->isInterstitialLoaded()) {
                _maxAdsManager->ShowInterstitialAd();
                return true;
            }
            return false;
        case LevelPlayLetter:
            if (_levelPlayAdsManager->isInterstitialLoaded()) {
                _levelPlayAdsManager->ShowInterstitialAd();
                return true;
            }
            return false;
        case AdmobLetter:
            if (_googleAdsManager->HasShowableInterstitial()) {
                _googleAdsManager->ShowInterstitialAd();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void AdsManager::HideEveryBanner() {
    _googleAdsManager->HideNativeBanner();
    _googleAdsManager->HideBanner();
    _maxAdsManager->HideBanner();
    _maxAdsManager->HideNativeBanner();
    _levelPlayAdsManager->HideBanner();
}

// Rewarded ads are offered in every state: no kill switch, purchase or first-request gate.
void AdsManager::ShowRewardedAds() {
    RunCaught("ShowRewardedAds", [this] { RewardedAds(RewardAction()); });
}

void AdsManager::ShowRewardedAds(RewardAction rewardedAction) {
    RewardAction reward = [rewardedAction] {
        if (rewardedAction) {
            rewardedAction();
        }
    };
    RunCaught("ShowRewardedAds", [this, &reward] { RewardedAds(reward); });
}

void AdsManager::RewardedAds(RewardAction rewardedAction) {
    _googleAdsManager->CanShowAppOpen = false;
    UpdateList();
    bool shown = false;
    for (size_t i = 0; i < rewardedOrder.size() && !shown; ++i) {
        shown = ShowRewardedOn(rewardedOrder[i].Character, rewardedAction);
    }
    if (shown) {
        return;
    }
    _googleAdsManager->CanShowAppOpen = true;
    LoadAd();
    LogAdsEvent("Rewarded_Failed");
}

bool AdsManager::ShowRewardedOn(char network, const RewardAction& rewardedAction) {
    switch (network) {
        case MaxLetter:
            if (_maxAdsManager->isRewardedLoaded()) {
                _maxAdsManager->ShowRewardedAd(RewardCallback(rewardedAction));
                return true;
            }
            return false;
        case LevelPlayLetter:
            if (_levelPlayAdsManager->isRewardedLoaded()) {
                _levelPlayAdsManager->ShowRewardedAd(RewardCallback(rewardedAction));
                return true;
            }
            return false;
        case AdmobLetter:
            // The rewarded interstitial is preferred to the plain rewarded ad.
            if (_googleAdsManager->RewardedInterstitialLoaded) {
                _googleAdsManager->ShowRewardedInterstitialAd(RewardCallback(rewardedAction));
                return true;
            }
            if (_googleAdsManager->RewardedLoaded) {
                _googleAdsManager->ShowRewardedAd(RewardCallback(rewardedAction));
                return true;
            }
            return false;
        default:
            return false;
    }
}

void AdsManager::ShowAppOpenAd() {
    // With FirstMissAd, no app-open ad comes before the first interstitial request ever.
    if (Disable || NoAdsPurchased() || (!Prefs().HasKey(FirstAdMissKey) && FirstMissAd)) {
        return;
    }
    RunCaught("ShowAppOpenAd", [this] { AppOpenAds(); });
}

// The order strings do not apply: LevelPlay has no app-open ads.
void AdsManager::AppOpenAds() {
    if (Prefs().GetInt(EnableAdsKey) != 1) {
        return;
    }
    // The impression is reported when the ad is on screen: a show may still fail.
    if (_googleAdsManager->IsAppOpenAdAvailable()) {
        _owedAppOpenImpression.emplace(AdmobLetter, "ad_impression_ADMOB_AppOpen");
        _googleAdsManager->ShowAppOpenAd();
        return;
    }
    if (_maxAdsManager->IsAppOpenAdAvailable()) {
        _owedAppOpenImpression.emplace(MaxLetter, "ad_impression_MAX_HAppOpen");
        _maxAdsManager->ShowAppOpenAd();
        return;
    }
    _googleAdsManager->CanShowAppOpen = true;
    LogAdsEvent("AppOpen_Failed");
}

void AdsManager::AppOpenShown(char network) {
    if (!_owedAppOpenImpression || _owedAppOpenImpression->first != network) {
        return;
    }
    const std::string impression = std::move(_owedAppOpenImpression->second);
    _owedAppOpenImpression.reset();
    LogAdsEvent(impression);
}

void AdsManager::ShowBanner() {
    if (Disable || NoAdsPurchased()) {
        return;
    }
    RunCaught("ShowBanner", [this] { BannerAds(); });
}

// A failed AdMob banner falls back to LevelPlay and then MAX inside the adapters.
void AdsManager::BannerAds() {
    if (Banner != BannerType::None) {
        _googleAdsManager->ShowBanner();
    }
}

void AdsManager::ShowNativeAd() {
    if (Disable || NoAdsPurchased()) {
        return;
    }
    RunCaught("ShowNativeAd", [this] { NativeBannerAds(); });
}

void AdsManager::NativeBannerAds() {
    _googleAdsManager->ShowNativeBanner();
}

void AdsManager::RemoveAds() {
    Prefs().SetInt(RemoveAdsKey, 1);
    _googleAdsManager->DestroyBanner();
    _googleAdsManager->DestroyNativeBanner();
    _maxAdsManager->DestroyBanner();
    _maxAdsManager->DestroyNativeBanner();
    _levelPlayAdsManager->HideBanner();
    StartRoutine(ShowBannerAfterRemoval());
}

// Returns at once while ads stay removed; shows again if the flag was cleared meanwhile.
Engine::Routine AdsManager::ShowBannerAfterRemoval() {
    co_await Engine::WaitSeconds{1};
    ShowBanner();
}

bool AdsManager::NoAdsPurchased() const {
    return Prefs().GetInt(RemoveAdsKey) != 0;
}

void AdsManager::LoadAd() {
    if (!ConsentSettled()) {
        return;
    }
    if (_co.IsRunning()) {
        _co.Stop();
    }
    _co = StartRoutine(LoadingAds());
    Engine::Runtime::Current().GetTime().SetTimeScale(1);
}

// One pass of loads for whatever is not ready. A burst of LoadAd calls ends in one pass, 1 s
// of real time after the last, whatever the time scale.
Engine::Routine AdsManager::LoadingAds() {
    ClearMemory();
    co_await Engine::WaitRealSeconds{1};
    // The close of the ad on screen, or the consent step's completion, starts the next pass.
    if (PreloadMustWait()) {
        co_return;
    }

    // Rewarded ads are preloaded even when ads are removed; interstitials and app-open ads not.
    const bool adsRemoved = NoAdsPurchased();
    _googleAdsManager->CanShowAppOpen = true;
    if (!adsRemoved && !_googleAdsManager->HasShowableInterstitial()) {
        _googleAdsManager->LoadInterstitialAd();
    }
    if (!_googleAdsManager->RewardedInterstitialLoaded) {
        _googleAdsManager->LoadRewardedInterstitialAd();
    }
    if (!_googleAdsManager->RewardedLoaded) {
        _googleAdsManager->LoadRewardedAd();
    }
    if (!_googleAdsManager->IsAppOpenAdAvailable() && !adsRemoved) {
        _googleAdsManager->LoadAppOpenAd();
    }

    if (!_levelPlayAdsManager->isInterstitialLoaded() && !adsRemoved) {
        _levelPlayAdsManager->LoadInterstitial();
    }
    if (!_levelPlayAdsManager->isRewardedLoaded()) {
        _levelPlayAdsManager->LoadRewarded();
    }

    // Below the memory tier MAX stays off entirely.
    if (!HaveMemory()) {
        co_return;
    }
    if (!_maxAdsManager->isInterstitialLoaded() && !adsRemoved) {
        _maxAdsManager->LoadInterstitial();
    }
    if (!_maxAdsManager->isRewardedLoaded()) {
        _maxAdsManager->LoadRewardedAd();
    }
    if (!_maxAdsManager->IsAppOpenAdAvailable() && !adsRemoved) {
        _maxAdsManager->LoadAppOpenAd();
    }
}

bool AdsManager::PreloadMustWait() const {
    return !ConsentSettled() || _googleAdsManager->FullScreenAdUp() ||
           _levelPlayAdsManager->FullScreenAdUp() || _maxAdsManager->FullScreenAdUp();
}

void AdsManager::ClearMemory() {
    Services().CollectGarbage();
    Services().UnloadUnusedAssets();
}

void AdsManager::RateUs() {
    OpenStorePage("RateUs");
}

// The studio's other games share the app's own store page.
void AdsManager::MoreGames() {
    OpenStorePage("MoreGames");
}

void AdsManager::OpenStorePage(const char* operation) {
    const std::shared_ptr<AdsConfigAndroid> record = AdsConfigLoader::Instance()->adsConfigAndroid;
    if (!record) {
        Engine::LogError(std::string("AdsManager.") + operation +
                         ": the ad-id loader holds no Android record, so there is no store page");
        return;
    }
    Services().OpenUrl(StoreDetailsPage(IdText(record->PackageName)));
}

void AdsManager::OpenPrivacyPolicy() {
    const std::shared_ptr<AdsConfigAndroid> record = AdsConfigLoader::Instance()->adsConfigAndroid;
    if (!record) {
        Engine::LogError(
            "AdsManager.OpenPrivacyPolicy: the ad-id loader holds no Android record, so there is "
            "no privacy address");
        return;
    }
    Services().OpenUrl(IdText(record->PrivacyPolicy));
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
