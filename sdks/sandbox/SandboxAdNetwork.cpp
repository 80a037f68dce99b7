/*
 * Simulates one ad network: it decides how loads and shows turn out, records ad events and hands
 * full-screen ads to the stage. DecideLoad and DecideShow combine the profile's policy, a seeded
 * random sequence and results queued through ForceNextLoad and FailNextShow; DecideLoad also looks
 * at the device's connection, DecideShow at what the stage is showing. Present puts an ad up
 * without making that decision itself. Delayed work goes through the scheduler and is dropped once
 * the network is gone.
 */
#include "sdks/sandbox/SandboxAdNetwork.h"

#include <algorithm>

#include "engine/device/Device.h"
#include "engine/runtime/Runtime.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "sdks/sandbox/SandboxScheduler.h"

namespace Sdks {

namespace {

// Each network draws from its own sequence, so one network's traffic does not change what
// another answers.
uint64_t NameHash(std::string_view name) {
    // Multiplication wraps at 64 bits, which is well defined for unsigned integers, and the cast
    // to unsigned char gives the same hash whether char is signed or not.
    uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

// Members are initialised in declaration order, so _name must be declared before _random, whose
// seed hashes it. The same profile seed and name give the same starting seed.
SandboxAdNetwork::SandboxAdNetwork(Engine::Runtime& runtime, std::string name, AdPolicy defaults)
    : _runtime(runtime),
      _name(std::move(name)),
      _defaults(std::move(defaults)),
      _random(SandboxProfile::For(runtime).Seed() ^ NameHash(_name)) {
    SandboxAdStage::For(runtime);
    _stage = runtime.Extensions().Get<SandboxAdStage>();
    SandboxScheduler::For(runtime);
    _scheduler = runtime.Extensions().Get<SandboxScheduler>();
    _stage->Register(*this);
}

SandboxAdNetwork::~SandboxAdNetwork() {
    _stage->Unregister(*this);
}

void SandboxAdNetwork::ForceNextLoad(AdKind kind, LoadOutcome outcome) {
    _forcedLoads.push_back({kind, {}, std::move(outcome)});
}

void SandboxAdNetwork::ForceNextLoad(const std::string& unit, LoadOutcome outcome) {
    _forcedLoads.push_back({std::nullopt, unit, std::move(outcome)});
}

void SandboxAdNetwork::FailNextShow(AdKind kind) {
    _failingShows.push_back(kind);
}

size_t SandboxAdNetwork::LoadRequests(AdKind kind) const {
    for (const auto& [each, count] : _loadRequests) {
        if (each == kind) {
            return count;
        }
    }
    return 0;
}

size_t SandboxAdNetwork::LoadRequests() const {
    size_t total = 0;
    for (const auto& entry : _loadRequests) {
        total += entry.second;
    }
    return total;
}

AdPolicy SandboxAdNetwork::Policy(AdKind kind, const std::string& unit) const {
    return AdPolicy::ForUnit(SandboxProfile::For(_runtime).Section(_name), kind, unit, _defaults);
}

// Entries for the unit go before entries for the kind, and within each group the oldest goes
// first. With a banner entry queued first and one for unit "a" second, a banner load of "a" takes
// the second; the next one takes the first.
std::optional<LoadOutcome> SandboxAdNetwork::TakeForced(AdKind kind, const std::string& unit) {
    auto byUnit = std::find_if(_forcedLoads.begin(), _forcedLoads.end(),
                               [&](const Forced& f) { return !f.Unit.empty() && f.Unit == unit; });
    if (byUnit == _forcedLoads.end()) {
        byUnit = std::find_if(_forcedLoads.begin(), _forcedLoads.end(),
                              [&](const Forced& f) { return f.Kind == kind; });
    }
    if (byUnit == _forcedLoads.end()) {
        return std::nullopt;
    }
    LoadOutcome outcome = byUnit->Outcome;
    _forcedLoads.erase(byUnit);
    return outcome;
}

// A forced outcome wins over being offline, and being offline wins over the draw. With a Fill of
// 0.3, a draw of 0.2 gets an ad and one of 0.7 does not.
SandboxAdNetwork::LoadDecision SandboxAdNetwork::DecideLoad(AdKind kind, const std::string& unit) {
    auto counted = std::find_if(_loadRequests.begin(), _loadRequests.end(),
                                [kind](const auto& entry) { return entry.first == kind; });
    if (counted == _loadRequests.end()) {
        _loadRequests.emplace_back(kind, 1);
    } else {
        ++counted->second;
    }

    const AdPolicy policy = Policy(kind, unit);
    LoadDecision decision;
    decision.Latency = policy.Latency;
    // The draw is made for every load, so a forced result does not shift the sequence.
    const bool filled = _random.Value() < policy.Fill;
    if (std::optional<LoadOutcome> forced = TakeForced(kind, unit)) {
        decision.Outcome = *forced;
    } else if (!_runtime.GetDevice().IsInternetReachable()) {
        decision.Outcome =
            LoadOutcome::Failed(policy.NetworkError.Code, policy.NetworkError.Message);
    } else {
        decision.Outcome = filled ? LoadOutcome::Filled() : LoadOutcome::NoFill();
    }
    // Forced and drawn no-fills both become errors here, so callers never see Result::NoFill.
    if (decision.Outcome.What == LoadOutcome::Result::NoFill) {
        decision.Outcome = LoadOutcome::Failed(policy.NoFill.Code, policy.NoFill.Message);
    }
    return decision;
}

std::optional<SandboxError> SandboxAdNetwork::DecideShow(AdKind kind, const std::string& unit) {
    const AdPolicy policy = Policy(kind, unit);
    // Drawn before the queue is checked, so a forced failure uses up one number like any other
    // show.
    const bool fails = _random.Value() < policy.ShowFailure;
    if (auto forced = std::find(_failingShows.begin(), _failingShows.end(), kind);
        forced != _failingShows.end()) {
        // Only one entry is removed, so a kind queued twice fails two shows.
        _failingShows.erase(forced);
        return policy.ShowError;
    }
    if (fails) {
        return policy.ShowError;
    }
    // The platform puts one full-screen ad on screen at a time, whichever network shows it.
    if (IsFullScreen(kind) && _stage->ShowingCount() > 0) {
        return SandboxError{policy.ShowError.Code, "Another full-screen ad is already showing."};
    }
    return std::nullopt;
}

void SandboxAdNetwork::TraceAd(std::optional<AdKind> kind, std::string_view what,
                               const std::string& unit, nlohmann::ordered_json extra) const {
    if (!_runtime.GetTrace().HasSinks()) {
        return;
    }
    nlohmann::ordered_json fields = {
        {"network", _name}, {"format", kind ? AdKindName(*kind) : ""}, {"what", what}};
    if (!unit.empty()) {
        fields["unit"] = unit;
    }
    // Equal keys are overwritten, so extra can replace the fields set above; a null extra adds
    // nothing.
    if (extra.is_object()) {
        fields.update(extra);
    }
    _runtime.GetTrace().Record("ad", std::move(fields));
}

void SandboxAdNetwork::OnNetworkThread(double delay, std::function<void()> task) {
    // The task holds only a weak pointer to _life, so waiting work does not prolong it and is
    // skipped once it has expired.
    std::weak_ptr<const bool> life = _life;
    _scheduler->OnWorker(delay, [life, task = std::move(task)] {
        if (!life.expired()) {
            task();
        }
    });
}

void SandboxAdNetwork::OnMainThread(double delay, std::function<void()> task) {
    std::weak_ptr<const bool> life = _life;
    _scheduler->OnMain(delay, [life, task = std::move(task)] {
        if (!life.expired()) {
            task();
        }
    });
}

SandboxAdStage::ShowId SandboxAdNetwork::Present(AdKind kind, const std::string& unit,
                                                 SandboxAdStage::FullScreenHandlers handlers,
                                                 std::string rewardLine) {
    const AdPolicy policy = Policy(kind, unit);
    SandboxAdStage::FullScreenAd ad;
    ad.Network = _name;
    ad.Kind = kind;
    ad.Unit = unit;
    ad.Duration = policy.Duration;
    // Has to be read before rewardLine is moved from below.
    ad.Rewarded = !rewardLine.empty();
    ad.RewardOnCompletion = policy.Reward;
    ad.RewardLine = std::move(rewardLine);
    return _stage->ShowFullScreen(std::move(ad), std::move(handlers));
}

}  // namespace Sdks
