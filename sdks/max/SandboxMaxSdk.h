#pragma once

// Profile member "max" (every entry optional; read at each use, so a script may change it):
//   "initLatency":   real seconds the SDK's initialisation takes; default 0.3.
//   "appOpen", "interstitial", "rewarded", "banner", "mrec": the ad policy of that format, with
//                    "units" for single ad units (see AdPolicy.h: "fill", "latency",
//                    "showFailure", "reward", "duration", "refresh" and the error codes and
//                    messages). Banner and MREC views reload every "refresh" seconds until
//                    their auto-refresh is stopped.
//   "rewarded" also: "rewardLabel" (default "coins") and "rewardAmount" (default 10), what a
//                    rewarded ad grants.
// For example {"max": {"initLatency": 0.5, "interstitial": {"fill": 0.5, "latency": 2}}}.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/present/Presenter.h"
#include "sdks/max/MaxSdk.h"
#include "sdks/sandbox/SandboxAdNetwork.h"

namespace Engine {
class Runtime;
}

namespace Sdks {

// The MAX network of this platform, network "max" of the sandbox profile. Initialisation and
// every load answer after their latency on the network's own thread, where the events are
// raised; a load asked for before InitializeSdk fails with an error that says so, and one asked
// for while the SDK initialises waits for it. A show puts the ad on the ad stage at once; its
// events follow from the network thread, and the ad is spent. Banner and MREC views go on the
// stage, hidden until shown. Every call and every event is traced as an "ad" record. Calls
// come from the main thread; the readiness it asks is written on the network thread and
// guarded here. Clicks are not played: the stage's ads have nothing to click.
class SandboxMaxSdk final : public Max::MaxSdk, public SandboxAdNetwork {
public:
    static constexpr const char* NetworkName = "max";
    static constexpr const char* DebuggerButton = "OK";
    static constexpr int BannerHeight = 50;
    // The SDK's own banner width, until the app sets one.
    static constexpr int DefaultBannerWidth = 320;
    static constexpr int MRecWidth = 300;
    static constexpr int MRecHeight = 250;

    explicit SandboxMaxSdk(Engine::Runtime& runtime);
    // Takes its views and debugger off the screen; no event follows, also for an ad still up.
    ~SandboxMaxSdk() override;

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;

    void LoadAppOpenAd(const std::string& adUnitId) override;
    bool IsAppOpenAdReady(const std::string& adUnitId) const override;
    void ShowAppOpenAd(const std::string& adUnitId) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, Max::AdViewPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void SetBannerWidth(const std::string& adUnitId, float width) override;
    void StopBannerAutoRefresh(const std::string& adUnitId) override;
    void CreateMRec(const std::string& adUnitId, Max::AdViewPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void DestroyMRec(const std::string& adUnitId) override;
    void StopMRecAutoRefresh(const std::string& adUnitId) override;

    void ShowMediationDebugger() override;

    // What tests and scripts look at.
    bool IsInitialized() const;
    bool HasSdkKey() const { return !_sdkKey.empty(); }
    // The stage's view of the unit's banner or MREC, if the unit has one.
    std::optional<SandboxAdStage::ViewState> BannerView(const std::string& adUnitId) const;
    std::optional<SandboxAdStage::ViewState> MRecView(const std::string& adUnitId) const;
    bool IsDebuggerOpen() const { return _debugger.has_value(); }

private:
    enum class AdState { Loading, Ready };
    using AdKey = std::pair<AdKind, std::string>;

    struct AdView {
        AdKind Kind = AdKind::Banner;
        std::string Unit;
        SandboxAdStage::ViewId StageView = 0;
        // Tells this view from a later one of the same unit.
        uint64_t Serial = 0;
        bool AutoRefresh = true;
        // A refresh fell due while the view was hidden; it runs when the view is shown.
        bool RefreshDue = false;
        // Read by the network thread, which raises no event for a view that is gone.
        std::shared_ptr<std::atomic<bool>> Alive;
    };

    // A load waiting for the initialisation under way: it is asked again once that is over.
    struct WaitingLoad {
        std::function<void()> Request;
        std::function<void(Max::ErrorInfo)> Fail;
    };
    // Requests at once when the SDK is initialised, waits while it initialises, and fails
    // otherwise.
    void WhenInitialized(std::function<void()> request, std::function<void(Max::ErrorInfo)> fail);
    void InitializationAnswered();

    void Load(AdKind kind, const std::string& unit, const char* call);
    void RequestAd(AdKind kind, const std::string& unit);
    bool IsReady(AdKind kind, const std::string& unit, const char* call) const;
    void Show(AdKind kind, const std::string& unit, const char* call);
    void FailShow(AdKind kind, const std::string& unit, Max::ErrorInfo error);
    void PutOnStage(AdKind kind, const std::string& unit);
    Max::Reward RewardOf() const;

    void CreateView(AdKind kind, const std::string& unit, Max::AdViewPosition position,
                    const char* call);
    void LoadView(uint64_t serial);
    // What the main thread decided about an answer, for the events the network thread raises.
    struct ViewAnswer {
        // A refresh that answered while the view was hidden: nothing is reported.
        std::atomic<bool> Withheld{false};
        // An ad that nobody sees makes no impression.
        std::atomic<bool> Seen{false};
    };
    // A refresh of a hidden view waits until it is shown again.
    void RequestView(uint64_t serial, bool refresh);
    void ViewAnswered(uint64_t serial, bool filled, bool refreshed, ViewAnswer& answer);
    // Shows the view and runs the refresh that fell due while it was hidden.
    void ShowView(AdKind kind, const std::string& unit, const char* call);
    bool Visible(const AdView& view) const;
    void RemoveView(AdKind kind, const std::string& unit);
    // Changes the unit's view, if it has one; traces the call either way.
    void ChangeView(AdKind kind, const std::string& unit, const char* call,
                    const std::function<void(AdView&, SandboxAdStage::ViewState&)>& change,
                    nlohmann::ordered_json extra = nlohmann::ordered_json::object());
    void DestroyView(AdKind kind, const std::string& unit, const char* call);
    AdView* FindView(AdKind kind, const std::string& unit);
    AdView* FindView(uint64_t serial);
    std::optional<SandboxAdStage::ViewState> ViewOf(AdKind kind, const std::string& unit) const;

    // Network thread.
    void RaiseLoaded(AdKind kind, const std::string& unit);
    void RaiseLoadFailed(AdKind kind, const std::string& unit, const Max::ErrorInfo& error);
    Max::AdInfo InfoOf(AdKind kind, const std::string& unit) const;
    Max::FullScreenAdEvents& FullScreenEvents(AdKind kind);
    Max::AdViewEvents& ViewEvents(AdKind kind);
    double InitLatency() const;

    // Work handed to the stage and the presenter checks this, so it never reaches a network
    // that is gone.
    std::shared_ptr<const bool> _life = std::make_shared<const bool>(true);

    // Main thread.
    std::string _sdkKey;
    bool _initStarted = false;
    // Initialisations asked for whose answer has not come yet.
    int _initPending = 0;
    std::vector<WaitingLoad> _waitingForInit;
    std::vector<AdView> _views;
    uint64_t _nextViewSerial = 1;
    std::vector<SandboxAdStage::ShowId> _showing;
    std::optional<Engine::OverlayId> _debugger;

    // Written on the network thread, read on the main thread.
    mutable std::mutex _mutex;
    bool _initialized = false;
    std::map<AdKey, AdState> _ads;
};

}  // namespace Sdks
