#pragma once

#include <functional>

namespace OrbAds {

// Handed to a rewarded show: called with true when the user earned the reward, with false when
// the ad failed to show. An empty one is never called.
using RewardedCallback = std::function<void(bool rewarded)>;

// What the caller of a rewarded request runs once the reward was earned.
using RewardAction = std::function<void()>;

}  // namespace OrbAds
