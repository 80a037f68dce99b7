#pragma once

#include "ads/contracts/InstanceSlot.h"
#include "engine/object/Component.h"

namespace OrbAds {

// The native-ads switch: whether banner and native-banner requests are allowed. Every adapter
// makes no banner request while CanShowBanner is false and no native one while CanShowNative
// is false.
class NativeAdsManager : public Engine::Component {
    ENGINE_TYPE("OrbAds.NativeAdsManager")
public:
    // The registered switch, or none; it never searches.
    static Engine::Ref<NativeAdsManager> Instance() { return _Instance.Registered(); }

    bool CanShowBanner = true;
    bool CanShowNative = true;

protected:
    void Awake() override { _Instance.Claim(*this); }

private:
    static inline InstanceSlot<NativeAdsManager> _Instance;
};

// On a screen that shows a native ad: while it is shown the banner gives way to the native
// banner, and when it goes the banner comes back.
class NativeAdsController : public Engine::Component {
    ENGINE_TYPE("OrbAds.NativeAdsController")
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace OrbAds
