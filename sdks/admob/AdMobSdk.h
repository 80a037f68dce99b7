#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdks/admob/AdMobAds.h"
#include "sdks/admob/AdMobTypes.h"
#include "sdks/common/SdkEvent.h"

namespace Sdks::AdMob {

// The AdMob ads SDK. Its answers (initialisation, load completions, ad events, app-state
// changes) come from the SDK's own thread, later than the call that asked for them; work that
// must run on the main thread goes through ExecuteInUpdate. Call it from the main thread.
class AdMobSdk {
public:
    using InitializationCompletion = std::function<void(const InitializationStatus&)>;
    // A load answers an ad or an error; either may be absent.
    template <class Ad>
    using LoadCompletion = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

    virtual ~AdMobSdk() = default;

    // iOS only: whether the app pauses while a full-screen ad is up. No effect elsewhere.
    virtual void SetPauseAppWhileFullScreenOnIos(bool pause) = 0;
    // The settings every later ad request follows.
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual RequestConfiguration GetRequestConfiguration() const = 0;
    // Starts the SDK. Loads asked for meanwhile wait for it; loads asked for before it fail.
    virtual void Initialize(InitializationCompletion onComplete) = 0;

    virtual void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    LoadCompletion<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                LoadCompletion<RewardedAd> onLoaded) = 0;
    virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            LoadCompletion<RewardedInterstitialAd> onLoaded) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                               LoadCompletion<AppOpenAd> onLoaded) = 0;

    // A view for the unit, placed at `position`; it shows nothing until it has loaded an ad.
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;

    // Runs `work` on the main thread during the next frame update. Any thread.
    virtual void ExecuteInUpdate(std::function<void()> work) = 0;

    // The app-state notifier: each move of the app to the background or the foreground.
    SdkEvent<AppState> AppStateChanged;
};

}  // namespace Sdks::AdMob
