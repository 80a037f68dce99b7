/*
 * Reads how a network serves its ads from a JSON profile section. ForUnit starts from the
 * network's defaults and applies Read up to twice, first with the kind's entries and then with the
 * unit's, each pass taking the previous result as its defaults. KindNames supplies the kind's key
 * and also serves the reverse lookup from name to kind.
 */
#include "sdks/sandbox/AdPolicy.h"

#include <algorithm>
#include <array>

#include "sdks/sandbox/SandboxProfile.h"

namespace Sdks {

namespace {

// These names are also the keys ForUnit looks up in a profile, so a changed name stops matching
// existing profiles.
constexpr std::array<std::pair<AdKind, const char*>, 6> KindNames = {{
    {AdKind::Interstitial, "interstitial"},
    {AdKind::Rewarded, "rewarded"},
    {AdKind::RewardedInterstitial, "rewardedInterstitial"},
    {AdKind::AppOpen, "appOpen"},
    {AdKind::Banner, "banner"},
    {AdKind::Mrec, "mrec"},
}};

// Code and message fall back separately, so a profile can change the message and keep the default
// code.
SandboxError ReadError(const nlohmann::json& entries, const char* codeKey, const char* messageKey,
                       const SandboxError& fallback) {
    return {ProfileValue<int>(entries, codeKey, fallback.Code),
            ProfileValue<std::string>(entries, messageKey, fallback.Message)};
}

// Brings a share into range: 1.5 becomes 1 and -0.2 becomes 0.
double Share(double value) {
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

const char* AdKindName(AdKind kind) {
    for (const auto& [each, name] : KindNames) {
        if (each == kind) {
            return name;
        }
    }
    return "unknown";
}

std::optional<AdKind> AdKindFromName(std::string_view name) {
    for (const auto& [kind, each] : KindNames) {
        if (name == each) {
            return kind;
        }
    }
    return std::nullopt;
}

bool IsFullScreen(AdKind kind) {
    return kind != AdKind::Banner && kind != AdKind::Mrec;
}

AdPolicy AdPolicy::Read(const nlohmann::json& entries, const AdPolicy& defaults) {
    if (!entries.is_object()) {
        return defaults;
    }
    AdPolicy policy;
    policy.Fill = Share(ProfileValue<double>(entries, "fill", defaults.Fill));
    policy.Latency = std::max(0.0, ProfileValue<double>(entries, "latency", defaults.Latency));
    policy.ShowFailure = Share(ProfileValue<double>(entries, "showFailure", defaults.ShowFailure));
    policy.Reward = ProfileValue<bool>(entries, "reward", defaults.Reward);
    policy.Duration = std::max(0.0, ProfileValue<double>(entries, "duration", defaults.Duration));
    policy.Refresh = std::max(0.0, ProfileValue<double>(entries, "refresh", defaults.Refresh));
    policy.NoFill = ReadError(entries, "noFillCode", "noFillMessage", defaults.NoFill);
    policy.NetworkError =
        ReadError(entries, "networkErrorCode", "networkErrorMessage", defaults.NetworkError);
    policy.ShowError = ReadError(entries, "showErrorCode", "showErrorMessage", defaults.ShowError);
    return policy;
}

// With a default Fill of 1, a kind entry of 0.5 and a unit entry that sets only latency to 3, the
// result has Fill 0.5 and Latency 3.
AdPolicy AdPolicy::ForUnit(const nlohmann::json& networkSection, AdKind kind,
                           const std::string& unit, const AdPolicy& defaults) {
    AdPolicy policy = defaults;
    if (!networkSection.is_object()) {
        return policy;
    }
    if (auto found = networkSection.find(AdKindName(kind)); found != networkSection.end()) {
        policy = Read(*found, policy);
    }
    // An empty unit id skips this step, leaving the kind's policy.
    if (auto units = networkSection.find("units");
        units != networkSection.end() && units->is_object() && !unit.empty()) {
        if (auto entries = units->find(unit); entries != units->end()) {
            policy = Read(*entries, policy);
        }
    }
    return policy;
}

}  // namespace Sdks
