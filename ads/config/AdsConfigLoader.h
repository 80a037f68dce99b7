#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/config/AdsConfigAndroid.h"
#include "ads/config/AdsConfigIOS.h"
#include "ads/contracts/InstanceSlot.h"
#include "engine/content/TextAsset.h"
#include "engine/net/HttpRequest.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

#include <nlohmann/json.hpp>

namespace OrbAds {

// One element of the remote ad-id document, each value absent until the element names it.
struct AdIdsData {
    std::optional<std::string> LowBanner, BannerID, AppOpenID, LowAppOpenID, LowInterstitialID,
        InterstitialID, RewardedID, RewardedInterstitial, NativeBanner, LowNativeBanner, AdmobAppID,
        AppLovinBannerID, AppLovinAppOpenID, AppLovinInterstitialID, AppLovinRewardedID,
        AppLovinNativeBannerID, LevelPlayKey, DisableAdsVersion, DisableInHouse, InterstitialOrder,
        RewardedOrder, _50PercentAds, FirstAdMiss;
};

// Fills the two ad-id records at start: from the ids files, then, when the Android record
// names a link, from the remote document, which also sets the facade's orders and switches.
class AdsConfigLoader : public Engine::Component {
    ENGINE_TYPE("OrbAds.AdsConfigLoader")
public:
    static constexpr std::string_view KEY_IOS = "iOS";
    static constexpr std::string_view KEY_ANDROID = "Android";
    // A remote document larger than this is refused, its download aborted as soon as it
    // passes the size: the real one is a few kilobytes.
    static constexpr size_t MaxDocumentBytes = 1024 * 1024;

    static Engine::Ref<AdsConfigLoader> Instance() { return _Instance.RegisteredOrSearch(); }

    std::shared_ptr<AdsConfigIOS> adsConfigIOS;
    std::shared_ptr<AdsConfigAndroid> adsConfigAndroid;
    std::shared_ptr<Engine::TextAsset> iOSIdsTextFile;
    std::shared_ptr<Engine::TextAsset> androidIdsTextFile;

    void Reflect(Engine::Reflector& reflector) override;

    // The iOS ids file into the iOS record, then the Android one into the Android record.
    void LoadIds();
    // Sets one public field of a record by its name from text.
    static void SetField(Engine::DataAsset& config, std::string_view fieldName,
                         std::string_view value);

    // Why an element of the remote document cannot be applied, naming the first member at
    // fault; none when it can. Ids and texts must be text when given (null counts as not
    // given), both orders must be given, and the three switches must be integers, as text or
    // bare numbers.
    static std::optional<std::string> ElementProblem(const nlohmann::json& element);
    // The element of the remote document as an AdIdsData; members it lacks stay absent.
    static AdIdsData parseIDs(const nlohmann::json& node);
    // The document's array for this platform, from the body that came from url; none (logged
    // unless the member is simply missing) when nothing is to be applied. Throws, naming the
    // address, when the document is refused.
    static std::optional<nlohmann::json> PlatformElements(const std::string& body,
                                                          const std::string& url,
                                                          std::string_view platformKey);

protected:
    void Awake() override { _Instance.Claim(*this); }
    void Start() override;

private:
    static void LoadIdsFromTextFile(const Engine::TextAsset* textFile, Engine::DataAsset* config);
    Engine::Routine DownloadAdIdsFile();
    // Keeps the ids-file values in force after a download that brought nothing to apply.
    void FailDownload(const std::string& error);
    // Throws, naming the step, when a step fails; what the earlier steps assigned stays.
    void AssignIds(const AdIdsData& data);
    static void ApplyVersionSwitch(const std::optional<std::string>& disableAdsVersion);

    static inline InstanceSlot<AdsConfigLoader> _Instance;
    // The remote link in use, taken from the Android record at start.
    std::optional<std::string> _adIdsJson;
};

}  // namespace OrbAds
