#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sdks/admob/AdMobAds.h"
#include "sdks/sandbox/AdPolicy.h"
#include "sdks/sandbox/SandboxAdStage.h"

namespace Sdks::AdMob {

class SandboxAdMobSdk;

// A full-screen ad of the sandbox network: shown once through the network's stage, then spent.
// Every operation does nothing once the network is gone.
class SandboxFullScreenAd : public std::enable_shared_from_this<SandboxFullScreenAd> {
public:
    // What the ad is and what it reports.
    struct Terms {
        AdKind Kind = AdKind::Interstitial;
        std::string Unit;
        AdValue Paid;
        Reward Grant;
    };

    SandboxFullScreenAd(SandboxAdMobSdk& network, std::weak_ptr<const bool> networkLife,
                        Terms terms);
    virtual ~SandboxFullScreenAd() = default;

    // The interface's events of this ad.
    virtual FullScreenAd& Events() = 0;
    const Terms& GetTerms() const { return _terms; }

    // Any thread.
    bool Showable() const;
    bool Destroyed() const;
    // Marks it shown; false when it was shown or destroyed already.
    bool Spend();

protected:
    void Play(RewardHandler onUserEarnedReward);
    void Release();

private:
    SandboxAdMobSdk& _network;
    std::weak_ptr<const bool> _networkLife;
    Terms _terms;
    mutable std::mutex _mutex;
    bool _spent = false;
    bool _destroyed = false;
};

// An interstitial or app-open ad.
template <class Interface>
class SandboxPlainAd final : public Interface, public SandboxFullScreenAd {
public:
    using SandboxFullScreenAd::SandboxFullScreenAd;

    FullScreenAd& Events() override { return *this; }
    bool CanShowAd() const override { return Showable(); }
    void Destroy() override { Release(); }
    const std::string& AdUnitId() const override { return GetTerms().Unit; }
    void Show() override { Play({}); }
};

// A rewarded or rewarded interstitial ad.
template <class Interface>
class SandboxRewardingAd final : public Interface, public SandboxFullScreenAd {
public:
    using SandboxFullScreenAd::SandboxFullScreenAd;

    FullScreenAd& Events() override { return *this; }
    bool CanShowAd() const override { return Showable(); }
    void Destroy() override { Release(); }
    const std::string& AdUnitId() const override { return GetTerms().Unit; }
    void Show(RewardHandler onUserEarnedReward) override { Play(std::move(onUserEarnedReward)); }
};

// A banner view of the sandbox network: a view on the stage from creation to destruction,
// on screen once an ad has loaded into it, unless hidden.
class SandboxBannerView final : public BannerView,
                                public std::enable_shared_from_this<SandboxBannerView> {
public:
    struct Terms {
        // Banner, or Mrec for views 250 or more high.
        AdKind Kind = AdKind::Banner;
        std::string Unit;
        int Width = 0;
        int Height = 0;
        ViewPosition Position = ViewPosition::Top;
    };

    SandboxBannerView(SandboxAdMobSdk& network, std::weak_ptr<const bool> networkLife, Terms terms,
                      SandboxAdStage::ViewId stageView);

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    const std::string& AdUnitId() const override { return _terms.Unit; }

    const Terms& GetTerms() const { return _terms; }
    SandboxAdStage::ViewId StageView() const { return _stageView; }

    // Any thread.
    bool Destroyed() const;
    bool Visible() const;

    // Each load starts a generation; only the newest keeps the refresh going. Main thread.
    uint64_t NextGeneration() { return ++_generation; }
    uint64_t Generation() const { return _generation; }

private:
    friend class SandboxAdMobSdk;
    void SetVisible(bool visible);
    void MarkDestroyed();
    bool NetworkAlive() const { return !_networkLife.expired(); }

    SandboxAdMobSdk& _network;
    std::weak_ptr<const bool> _networkLife;
    Terms _terms;
    SandboxAdStage::ViewId _stageView;
    uint64_t _generation = 0;
    // A refresh fell due while the view was hidden; it runs when the view is shown. Main thread.
    bool _refreshDue = false;
    mutable std::mutex _mutex;
    bool _visible = true;
    bool _destroyed = false;
};

}  // namespace Sdks::AdMob
