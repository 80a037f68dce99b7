/*
 * Holds the state of the ad objects an app keeps and passes their operations on to the network
 * that made them. Each object has a plain reference to the network and a weak token for its life;
 * the token is tested before the reference is used, because an app may keep an ad longer than the
 * network exists. The shown and destroyed flags sit behind a mutex, since jobs on the network's
 * thread read them too.
 */
#include "sdks/admob/SandboxAdMobAds.h"

#include "sdks/admob/SandboxAdMobSdk.h"

namespace Sdks::AdMob {

SandboxFullScreenAd::SandboxFullScreenAd(SandboxAdMobSdk& network,
                                         std::weak_ptr<const bool> networkLife, Terms terms)
    : _network(network), _networkLife(std::move(networkLife)), _terms(std::move(terms)) {}

bool SandboxFullScreenAd::Showable() const {
    std::lock_guard lock(_mutex);
    return !_spent && !_destroyed;
}

bool SandboxFullScreenAd::Destroyed() const {
    std::lock_guard lock(_mutex);
    return _destroyed;
}

// Tests and sets under one lock, so of two competing calls just one gets true.
bool SandboxFullScreenAd::Spend() {
    std::lock_guard lock(_mutex);
    if (_spent || _destroyed) {
        return false;
    }
    _spent = true;
    return true;
}

void SandboxFullScreenAd::Play(RewardHandler onUserEarnedReward) {
    if (!_networkLife.expired()) {
        _network.Show(shared_from_this(), std::move(onUserEarnedReward));
    }
}

// The flag is set even when the network is gone, and the lock is let go before the network is
// called.
void SandboxFullScreenAd::Release() {
    {
        std::lock_guard lock(_mutex);
        _destroyed = true;
    }
    if (!_networkLife.expired()) {
        _network.TraceAd(_terms.Kind, "Destroy", _terms.Unit);
    }
}

SandboxBannerView::SandboxBannerView(SandboxAdMobSdk& network,
                                     std::weak_ptr<const bool> networkLife, Terms terms,
                                     SandboxAdStage::ViewId stageView)
    : _network(network),
      _networkLife(std::move(networkLife)),
      _terms(std::move(terms)),
      _stageView(stageView) {}

void SandboxBannerView::LoadAd(const AdRequest&) {
    if (NetworkAlive()) {
        // The view must be owned by a shared_ptr by now, or shared_from_this throws.
        _network.LoadView(shared_from_this(), false);
    }
}

void SandboxBannerView::Show() {
    if (NetworkAlive()) {
        _network.ShowView(*this, true);
    }
}

void SandboxBannerView::Hide() {
    if (NetworkAlive()) {
        _network.ShowView(*this, false);
    }
}

void SandboxBannerView::Destroy() {
    if (NetworkAlive()) {
        _network.DestroyView(*this);
    }
}

bool SandboxBannerView::Destroyed() const {
    std::lock_guard lock(_mutex);
    return _destroyed;
}

bool SandboxBannerView::Visible() const {
    std::lock_guard lock(_mutex);
    return _visible;
}

void SandboxBannerView::SetVisible(bool visible) {
    std::lock_guard lock(_mutex);
    _visible = visible;
}

void SandboxBannerView::MarkDestroyed() {
    std::lock_guard lock(_mutex);
    _destroyed = true;
}

}  // namespace Sdks::AdMob
