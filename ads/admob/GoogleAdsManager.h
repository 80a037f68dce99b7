#pragma once

#include <memory>

#include "ads/config/AdsConfigAndroid.h"
#include "ads/contracts/Callbacks.h"
#include "ads/contracts/InstanceSlot.h"
#include "engine/object/Component.h"

namespace OrbAds {

// The adapter between the facade and the AdMob network. Its operations are virtual so a test
// can stand a scripted network in its place.
class GoogleAdsManager : public Engine::Component {
    ENGINE_TYPE("OrbAds.GoogleAdsManager")
public:
    static Engine::Ref<GoogleAdsManager> Instance() { return _Instance.RegisteredOrSearch(); }

    // Every adapter message goes to the log only while this is on.
    bool DebugMode = false;
    // A return to the foreground shows an app-open ad only while this is true.
    bool CanShowAppOpen = true;
    // True only when the matching show will present an ad.
    bool RewardedLoaded = false;
    bool RewardedInterstitialLoaded = false;
    // The ad-unit ids, taken from the loader when the adapter starts.
    std::shared_ptr<AdsConfigAndroid> ads;

    void Reflect(Engine::Reflector& reflector) override;

    virtual void Init() {
        InitializeAdmob();
        InitializeAppOpen();
    }
    virtual void InitializeAdmob() {}
    virtual void InitializeAppOpen() {}

    virtual void LoadInterstitialAd() {}
    virtual void LoadRewardedAd() {}
    virtual void LoadRewardedInterstitialAd() {}
    virtual void LoadAppOpenAd() {}

    // An interstitial is held and the network says it can be shown.
    virtual bool HasShowableInterstitial() const { return false; }
    virtual void ShowInterstitialAd() {}
    virtual void ShowRewardedAd(RewardedCallback callback) { (void)callback; }
    virtual void ShowRewardedInterstitialAd(RewardedCallback callback) { (void)callback; }

    // An app-open ad is held, showable and not expired.
    virtual bool IsAppOpenAdAvailable() const { return false; }
    // Clears CanShowAppOpen, then shows the held app-open ad if it is available.
    virtual void ShowAppOpenAd() { CanShowAppOpen = false; }

    // Banner views: show (request), hide (kept), destroy (released); the same for the native
    // banner.
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void DestroyBanner() {}
    virtual void ShowNativeBanner() {}
    virtual void HideNativeBanner() {}
    virtual void DestroyNativeBanner() {}

protected:
    void Awake() override { _Instance.Claim(*this); }
    void Start() override;

private:
    static inline InstanceSlot<GoogleAdsManager> _Instance;
};

}  // namespace OrbAds
