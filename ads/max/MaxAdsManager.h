#pragma once

#include <memory>
#include <string>

#include "ads/config/AdsConfigAndroid.h"
#include "ads/contracts/Callbacks.h"
#include "ads/contracts/InstanceSlot.h"
#include "engine/object/Component.h"

namespace OrbAds {

// The adapter between the facade and the AppLovin MAX network. Its operations are virtual so
// a test can stand a scripted network in its place.
class MaxAdsManager : public Engine::Component {
    ENGINE_TYPE("OrbAds.MaxAdsManager")
public:
    static Engine::Ref<MaxAdsManager> Instance() { return _Instance.RegisteredOrSearch(); }

    bool ShowDebug = false;
    std::shared_ptr<AdsConfigAndroid> ads;
    // Unit ids, copied from the Android record by GetIds; empty switches a format off.
    std::string AppOpenAdUnitId;
    std::string bannerAdUnitId;
    std::string adUnitId;
    std::string RewardedadUnitId;
    std::string mrecAdUnitId;
    // Whether the MREC banner is meant to be on screen.
    bool NativeState = false;

    void Reflect(Engine::Reflector& reflector) override;

    // Copies the five MAX unit ids from the Android record.
    virtual void GetIds();
    // Starts the SDK, only on a device that meets the memory tier.
    virtual void Init() {}
    virtual void LoadInterstitial() {}
    virtual void LoadRewardedAd() {}
    virtual void LoadAppOpenAd() {}
    // True only when the matching show will present an ad; false below the memory tier for
    // interstitial and rewarded.
    virtual bool isInterstitialLoaded() const { return false; }
    virtual bool isRewardedLoaded() const { return false; }
    virtual bool IsAppOpenAdAvailable() const { return false; }
    virtual void ShowInterstitialAd() {}
    virtual void ShowRewardedAd(RewardedCallback callback) { (void)callback; }
    virtual void ShowAppOpenAd() {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void DestroyBanner() {}
    // Whether an MREC unit is known from the last GetIds.
    virtual bool CanLoadNativeBanner() const { return !mrecAdUnitId.empty(); }
    virtual void ShowNativeBanner() {}
    virtual void HideNativeBanner() {}
    virtual void DestroyNativeBanner() {}
    // Sets the AdMob adapter's CanShowAppOpen.
    virtual void AppOpenState(bool status);
    virtual void OpenDebugger() {}

protected:
    void Awake() override { _Instance.Claim(*this); }
    void Start() override;

private:
    static inline InstanceSlot<MaxAdsManager> _Instance;
};

}  // namespace OrbAds
