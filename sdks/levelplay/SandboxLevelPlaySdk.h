#pragma once

// Profile member "levelplay" (every entry optional; read at each use, so a script may change it):
//   "initLatency":  real seconds the initialisation takes; default 0.3.
//   "interstitial", "rewarded", "banner": the ad policy of that kind (AdPolicy.h: "fill",
//                   "latency", "showFailure", "reward", "duration", "refresh" and the error
//                   codes and messages); defaults: every load filled after 1 s, no show failure,
//                   5 s ads granting their reward, banners never refreshed.
//   each kind also: "revenue": dollars an impression earns; default 0.01.
//   "rewarded" also: "placement", "rewardName", "rewardAmount": the placement the reward
//                   event names; default "DefaultRewardedVideo", "Virtual Item", 1.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/present/Presenter.h"
#include "sdks/levelplay/LevelPlaySdk.h"
#include "sdks/sandbox/SandboxAdNetwork.h"

namespace Engine {
class Runtime;
}

namespace Sdks::LevelPlay {

// The LevelPlay network of this platform ("levelplay" in the profile and the trace; kinds
// "interstitial", "rewarded" and "banner"). It keeps one interstitial and one rewarded video at
// a time: a load while one is loading is ignored, a load while one is ready answers ready again,
// and a show spends the ad, also when the show fails. Loads need Init: one before it fails at
// once, one while the SDK initialises is answered after the initialisation completes, its
// latency counted from then; an empty app key makes the initialisation fail, and every load
// after it. A show presents the ad through the stage in the call; its opened, show-succeeded
// and impression events follow, and the reward and closed events come when the stage grants and
// closes it. The banner is one at a time: a new LoadBanner replaces it, it is on the stage at its
// position from the call, shown once loaded and refreshed while alive, each refresh a load with
// its own outcome and event. Every event is raised from the network's thread.
class SandboxLevelPlaySdk final : public LevelPlaySdk, public SandboxAdNetwork {
public:
    static constexpr const char* NetworkName = "levelplay";
    static constexpr const char* TestSuiteButton = "OK";

    explicit SandboxLevelPlaySdk(Engine::Runtime& runtime);
    // Takes its ads and banner off the stage; nothing answers once it is gone.
    ~SandboxLevelPlaySdk() override;

    void SetMetaData(const std::string& key, const std::string& value) override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;
    // Kept and traced; nothing on this platform pauses the game while an ad is up.
    void SetPauseGame(bool pause) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;

    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;

    void LoadBanner(const BannerSize& size, BannerPosition position) override;
    void DestroyBanner() override;

    void LaunchTestSuite() override;

    // What a test or script reads.
    std::optional<std::string> MetaData(const std::string& key) const;
    bool PausesGame() const { return _pauseGame; }

    // The user taps the loaded banner: clicked, then left application when the tap leaves the
    // app, else screen presented and dismissed. False when no banner is loaded.
    bool ClickBanner(bool leavesApplication);
    // The user taps the full-screen ad of this network that is up. False when none is.
    bool ClickAd();

private:
    enum class InitState { NotStarted, Started, Failed };
    // One interstitial or rewarded video; written on both threads.
    struct FullScreenSlot {
        bool Loading = false;
        bool Ready = false;
    };

    FullScreenSlot& Slot(AdKind kind);
    const FullScreenSlot& Slot(AdKind kind) const;
    // Seconds until the initialisation completes (or fails), 0 once it has.
    double InitWait() const;
    // The error of a load now, when the SDK cannot load.
    std::optional<Error> NotInitialisedError(const char* call) const;

    void Load(AdKind kind, const char* call);
    void Show(AdKind kind, const char* call);
    void FailShow(AdKind kind, Error error, AdInfo info);

    // Width and height in density-independent points, as this device's screen gives them.
    std::pair<int, int> BannerDimensions(const BannerSize& size) const;
    // Asks for the next ad of the banner of this generation, `wait` seconds from now.
    void RequestBannerAd(uint64_t generation, double wait);
    void ApplyBannerAnswer(uint64_t generation, const LoadDecision& decision);
    void RaiseBannerAnswer(uint64_t generation, const LoadDecision& decision, const AdInfo& info);
    bool IsCurrentBanner(uint64_t generation) const;
    void RemoveBanner();

    AdInfo Info(AdKind kind) const;
    Placement RewardPlacement() const;
    const nlohmann::json& KindSection(AdKind kind) const;

    Engine::Runtime& _runtime;
    // What the stage and the presenter hold checks this, so it never reaches a network that is
    // gone.
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);

    // Main thread only.
    std::map<std::string, std::string> _metaData;
    std::string _appKey;
    bool _pauseGame = false;
    InitState _init = InitState::NotStarted;
    double _initCompletesAt = 0;
    std::optional<SandboxAdStage::ShowId> _showing;
    AdKind _showingKind = AdKind::Interstitial;
    std::optional<SandboxAdStage::ViewId> _bannerView;
    std::optional<Engine::OverlayId> _testSuite;

    // Readiness, read by the main thread and written by the network thread.
    mutable std::mutex _mutex;
    FullScreenSlot _interstitial;
    FullScreenSlot _rewarded;
    // Each banner a new number, so answers for one that is gone are dropped.
    uint64_t _bannerGeneration = 0;
};

}  // namespace Sdks::LevelPlay
