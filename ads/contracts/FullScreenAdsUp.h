#pragma once

#include <array>
#include <cstddef>

namespace OrbAds {

// The full-screen ads of one network that were asked to show and have not yet closed or failed
// to show, by kind. A reload of a kind that is up would drop the ad under the player's eyes and
// lose its close, so loads of that kind wait, and the facade's preload pass waits while any is
// up: the close or the failure restarts the pass, which then makes the loads.
class FullScreenAdsUp {
public:
    enum class Kind { Interstitial, Rewarded, RewardedInterstitial, AppOpen };

    void Showing(Kind kind) { ++_count[Index(kind)]; }
    // A close or a failure to show; one per show.
    void Ended(Kind kind) {
        if (_count[Index(kind)] > 0) {
            --_count[Index(kind)];
        }
    }
    bool Up(Kind kind) const { return _count[Index(kind)] > 0; }
    bool Any() const {
        for (int count : _count) {
            if (count > 0) {
                return true;
            }
        }
        return false;
    }

private:
    static size_t Index(Kind kind) { return static_cast<size_t>(kind); }

    std::array<int, 4> _count{};
};

}  // namespace OrbAds
