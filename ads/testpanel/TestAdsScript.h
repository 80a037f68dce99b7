#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Engine {
class Image;
}

namespace OrbAds {

class AdsManager;
class GoogleAdsManager;
class LevelPlayAdsManager;
class MaxAdsManager;

// The studio's ads test panel: every button forwards one call to the facade or an adapter, so
// each ad kind of each network can be driven by hand. A manager that is not there yet only
// costs a warning; nothing a button calls throws out of it.
class TestAdsScript final : public Engine::Component {
    ENGINE_TYPE("OrbAds.TestAdsScript")
public:
    // The screen object that carries the native-ads controller; its activity is the state of
    // NativeState.
    Engine::Ref<Engine::GameObject> NativeAdsController;
    // The image of the NativeState button: green while the native screen is on, red while off.
    Engine::Ref<Engine::Image> NativeButton;

    static constexpr Engine::Color NativeOnColor{0, 1, 0, 1};
    static constexpr Engine::Color NativeOffColor{1, 0, 0, 1};
    // What the rewarded request's action writes to the log once the reward is earned.
    static constexpr std::string_view RewardGrantedText = "Reward Granted";

    void Reflect(Engine::Reflector& reflector) override;
    void DeclareMessages(Engine::MessageTable& table) override;

    // The facade.
    void ShowAds();
    void ShowRewardedAds();
    void ShowAppOpen();
    void RemoveAds();
    void RevertRemoveAds();
    void RemoveAllAds();
    void RevertRemoveAllAds();
    void NativeState();
    void RateUs();
    void MoreGames();
    void OpenPolicy();

    // AdMob.
    void ShowAdmobBanner();
    void HideAdmobBanner();
    void ShowAdmobInterstitial();
    void LoadAdmobInterstitial();
    void ShowAdmobRewardedVideo();
    void LoadAdmobRewardedVideo();
    void ShowAdmobRewardedInterstitial();
    void LoadAdmobRewardedInterstitial();
    void ShowAdmobNativeBanner();
    void HideAdmobNativeBanner();
    void ShowAdmobAppOpen();
    void LoadAdmobAppOpen();

    // LevelPlay.
    void ShowLevelPlayBanner();
    void HideLevelPlayBanner();
    void ShowLevelPlayInterstitial();
    void LoadLevelPlayInterstitial();
    void ShowLevelPlayRewardedVideo();
    void LoadLevelPlayRewardedVideo();

    // MAX.
    void ShowMAXBanner();
    void HideMAXBanner();
    void ShowMAXInterstitial();
    void LoadMAXnterstitial();
    void ShowMAXRewardedVideo();
    void LoadMAXRewardedVideo();
    void ShowMAXNativeBanner();
    void HideMAXNativeBanner();
    void ShowMAXAppOpen();
    void LoadMAXAppOpen();

    // The panel's close button: closes the panel through its entry point (see TestAdsPanel).
    void ClosePanel();

private:
    // Each runs `call` on its manager, or warns that the operation found none. An error the
    // call raises is logged and goes no further.
    void OnFacade(std::string_view operation, const std::function<void(AdsManager&)>& call);
    void OnAdmob(std::string_view operation, const std::function<void(GoogleAdsManager&)>& call);
    void OnLevelPlay(std::string_view operation,
                     const std::function<void(LevelPlayAdsManager&)>& call);
    void OnMax(std::string_view operation, const std::function<void(MaxAdsManager&)>& call);
    template <class Manager>
    void Forward(std::string_view operation, std::string_view managerName, Manager* manager,
                 const std::function<void(Manager&)>& call);

    void SetNativeButtonColor(Engine::Color color);
};

}  // namespace OrbAds
