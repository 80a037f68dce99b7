#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Sdks {

// The ad kinds a sandbox network serves, as its profile and trace name them.
enum class AdKind { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner, Mrec };

// "interstitial", "rewarded", "rewardedInterstitial", "appOpen", "banner", "mrec".
const char* AdKindName(AdKind kind);
std::optional<AdKind> AdKindFromName(std::string_view name);
bool IsFullScreen(AdKind kind);

// A network's error as the sandbox answers it.
struct SandboxError {
    int Code = 0;
    std::string Message;
};

// How one network serves one ad kind. In a sandbox profile it is the member
//   "NETWORK": {"KIND": {...}, "units": {"UNIT ID": {...}}}
// where a unit's entries override its kind's, and every entry is optional:
//   "fill":        share of loads that get an ad, 0 to 1
//   "latency":     real seconds a load takes
//   "showFailure": share of shows that fail, 0 to 1
//   "reward":      whether a rewarded ad that runs to its end grants the reward
//   "duration":    real seconds a full-screen ad stays up unless it is closed first
//   "refresh":     real seconds after which a loaded banner view loads its next ad; 0 never
//   "noFillCode", "noFillMessage":             the error of a load that got no ad
//   "networkErrorCode", "networkErrorMessage": the error of every load while offline
//   "showErrorCode", "showErrorMessage":       the error of a failed show
struct AdPolicy {
    double Fill = 1.0;
    double Latency = 1.0;
    double ShowFailure = 0.0;
    bool Reward = true;
    double Duration = 5.0;
    double Refresh = 0.0;
    SandboxError NoFill{3, "No fill."};
    SandboxError NetworkError{2, "Network error."};
    SandboxError ShowError{1, "The ad could not be shown."};

    // `defaults` with what `entries` sets; entries of the wrong kind keep the default.
    static AdPolicy Read(const nlohmann::json& entries, const AdPolicy& defaults);
    // The policy of a kind and unit within a network's profile member.
    static AdPolicy ForUnit(const nlohmann::json& networkSection, AdKind kind,
                            const std::string& unit, const AdPolicy& defaults);
};

// What a forced load answers.
struct LoadOutcome {
    enum class Result { Fill, NoFill, Error, Empty };
    Result What = Result::Fill;
    // For Error: the error given; for NoFill the policy's no-fill error is used.
    SandboxError Error;

    static LoadOutcome Filled() { return {Result::Fill, {}}; }
    static LoadOutcome NoFill() { return {Result::NoFill, {}}; }
    static LoadOutcome Failed(int code, std::string message) {
        return {Result::Error, {code, std::move(message)}};
    }
    // Neither an ad nor an error: what some SDKs answer when a load went wrong inside them.
    static LoadOutcome Nothing() { return {Result::Empty, {}}; }
};

}  // namespace Sdks
