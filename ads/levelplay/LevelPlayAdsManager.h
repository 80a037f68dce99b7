#pragma once

#include <memory>

#include "ads/config/AdsConfigAndroid.h"
#include "ads/contracts/Callbacks.h"
#include "ads/contracts/InstanceSlot.h"
#include "engine/object/Component.h"

namespace OrbAds {

// The adapter between the facade and the LevelPlay network. Its operations are virtual so a
// test can stand a scripted network in its place.
class LevelPlayAdsManager : public Engine::Component {
    ENGINE_TYPE("OrbAds.LevelPlayAdsManager")
public:
    // The registered adapter, or none; it never searches.
    static Engine::Ref<LevelPlayAdsManager> Instance() { return _Instance.Registered(); }

    bool ShowDebug = false;
    std::shared_ptr<AdsConfigAndroid> ads;

    void Reflect(Engine::Reflector& reflector) override;

    // Starts the SDK; may run more than once.
    virtual void Init() {}
    virtual void LoadInterstitial() {}
    virtual void LoadRewarded() {}
    // True only when the matching show will present an ad.
    virtual bool isInterstitialLoaded() const { return false; }
    virtual bool isRewardedLoaded() const { return false; }
    virtual void ShowInterstitialAd() {}
    // Shows when ready; otherwise the callback is neither kept nor called.
    virtual void ShowRewardedAd(RewardedCallback callback) { (void)callback; }
    virtual void ShowBanner() {}
    // Destroys the LevelPlay banner, if any.
    virtual void HideBanner() {}
    // Sets the AdMob adapter's CanShowAppOpen.
    virtual void AppOpenState(bool status);

protected:
    void Awake() override { _Instance.Claim(*this); }
    void Start() override;

private:
    static inline InstanceSlot<LevelPlayAdsManager> _Instance;
};

}  // namespace OrbAds
