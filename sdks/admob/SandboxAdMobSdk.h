#pragma once

// Profile member "admob" (every entry optional; read at each call, so a script may change it):
//   "initLatency":  real seconds the initialisation takes; default 0.3.
//   "interstitial", "rewarded", "rewardedInterstitial", "appOpen", "banner", "mrec": the policy
//                   of that kind (see AdPolicy.h: fill, latency, showFailure, reward, duration,
//                   refresh and the error codes and messages), and per kind:
//     "paidMicros":   the fixed value, in millionths of a US dollar, that each paid event of
//                     the kind reports; defaults 9000, 15000, 12000, 6000, 400 and 900.
//   "rewarded", "rewardedInterstitial" also:
//     "rewardType", "rewardAmount": what the ad grants; default 10 "coins".
//   "units": {"UNIT ID": {...}}: a unit's policy entries over its kind's.
// Banner views 250 or more high follow "mrec", all others "banner".

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sdks/admob/AdMobSdk.h"
#include "sdks/admob/SandboxAdMobAds.h"
#include "sdks/sandbox/SandboxAdNetwork.h"

namespace Engine {
class Runtime;
}

namespace Sdks::AdMob {

// The AdMob network of this platform ("admob" in the profile and the trace). The
// initialisation completes on the network's thread after its latency; a load asked for before
// Initialize fails with an error that says so, one asked for while it runs is answered after it
// (its latency counted from then). Loads answer from the network's thread; so do every ad event
// and the app-state notifier, which follows the engine's pause events (a full-screen ad takes
// the app's focus but does not send it to the background). A show puts the ad on the stage at
// once and spends it; its opened, impression and paid events follow from the network's thread,
// and so do its reward and closed events when the stage ends it. A show that fails puts
// nothing up and answers its failure 0.1 s later. The executor posts to the engine's
// main-thread queue. The sandbox's test ads take no clicks, so no click event is raised.
class SandboxAdMobSdk final : public AdMobSdk, public SandboxAdNetwork {
public:
    static constexpr const char* NetworkName = "admob";
    static constexpr double DefaultInitLatency = 0.3;
    // How long after a failed show its failure event comes.
    static constexpr double ShowFailureDelay = 0.1;
    static constexpr const char* PaidCurrency = "USD";

    explicit SandboxAdMobSdk(Engine::Runtime& runtime);
    ~SandboxAdMobSdk() override;

    void SetPauseAppWhileFullScreenOnIos(bool pause) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    RequestConfiguration GetRequestConfiguration() const override;
    void Initialize(InitializationCompletion onComplete) override;

    void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                            LoadCompletion<InterstitialAd> onLoaded) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        LoadCompletion<RewardedAd> onLoaded) override;
    void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    LoadCompletion<RewardedInterstitialAd> onLoaded) override;
    void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                       LoadCompletion<AppOpenAd> onLoaded) override;

    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;

    void ExecuteInUpdate(std::function<void()> work) override;

    bool PausesAppWhileFullScreenOnIos() const { return _pauseWhileFullScreen; }
    // The initialisation has completed. Any thread.
    bool IsInitialized() const;

private:
    friend class SandboxFullScreenAd;
    friend class SandboxBannerView;

    template <class Ad, class Made>
    void Load(AdKind kind, const char* call, const std::string& unit, LoadCompletion<Ad> onLoaded);
    // Why a load cannot be asked for now, or none.
    std::optional<AdError> LoadProblem(const std::string& unit) const;
    // Real seconds until the initialisation completes; 0 once it has.
    double UntilInitialized() const;
    SandboxFullScreenAd::Terms FullScreenTerms(AdKind kind, const std::string& unit) const;
    AdValue PaidValue(AdKind kind) const;

    // What the ads and views ask of the network, on the main thread.
    void Show(const std::shared_ptr<SandboxFullScreenAd>& ad, RewardHandler onUserEarnedReward);
    void FailShow(const std::shared_ptr<SandboxFullScreenAd>& ad, AdError error);
    // A refresh of a hidden view waits until it is shown again: nobody would see its ad.
    void LoadView(const std::shared_ptr<SandboxBannerView>& view, bool refresh);
    void ScheduleRefresh(const std::shared_ptr<SandboxBannerView>& view, uint64_t generation);
    void ShowView(SandboxBannerView& view, bool visible);
    void DestroyView(SandboxBannerView& view);

    void OnPause(bool paused);

    // Work left with the stage checks this, so it never reaches a network that is gone.
    std::shared_ptr<const bool> _life = std::make_shared<const bool>(true);
    uint64_t _pauseListener = 0;
    bool _pauseWhileFullScreen = false;
    RequestConfiguration _configuration;
    bool _initStarted = false;
    double _initDoneAt = 0;

    // Written on the network's thread when the initialisation completes.
    mutable std::mutex _mutex;
    bool _initialized = false;
};

}  // namespace Sdks::AdMob
