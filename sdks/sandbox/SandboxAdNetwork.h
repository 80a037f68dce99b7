#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "sdks/sandbox/AdPolicy.h"
#include "sdks/sandbox/SandboxAdStage.h"

namespace Engine {
class Runtime;
}

namespace Sdks {

class SandboxScheduler;

// What the three sandbox ad networks share: the policy per ad kind from the runtime's sandbox
// profile (read at each use, so a script may change it), seeded draws for fill and show
// failures, results forced by a test or script, the device being offline, the network's own
// thread for its answers, and an "ad" trace record for every call and event:
//   {"network", "format", "what": the call or event name, "unit"} and whatever else it tells.
// Main thread, but for what says otherwise.
class SandboxAdNetwork {
public:
    SandboxAdNetwork(Engine::Runtime& runtime, std::string name, AdPolicy defaults);
    virtual ~SandboxAdNetwork();
    SandboxAdNetwork(const SandboxAdNetwork&) = delete;
    SandboxAdNetwork& operator=(const SandboxAdNetwork&) = delete;

    // "admob", "levelplay", "max": its member in the sandbox profile and its name in the trace.
    const std::string& Name() const { return _name; }

    // The next load of this kind (or of this unit, which goes first) answers `outcome`.
    void ForceNextLoad(AdKind kind, LoadOutcome outcome);
    void ForceNextLoad(const std::string& unit, LoadOutcome outcome);
    // The next show of this kind fails with the policy's show error.
    void FailNextShow(AdKind kind);

    // Load requests received since the network was made, of one kind or of all.
    size_t LoadRequests(AdKind kind) const;
    size_t LoadRequests() const;

    AdPolicy Policy(AdKind kind, const std::string& unit = {}) const;

protected:
    struct LoadDecision {
        // Fill, Empty, or Error with the error to answer (no fill and offline included).
        LoadOutcome Outcome;
        double Latency = 0;
        bool Filled() const { return Outcome.What == LoadOutcome::Result::Fill; }
    };
    // Counts the request, then decides: a forced outcome first, then a network error while the
    // device is offline, then the policy's fill rate.
    LoadDecision DecideLoad(AdKind kind, const std::string& unit);
    // The error when this show fails: forced, else drawn from the policy's failure rate, else
    // because another full-screen ad is already on screen.
    std::optional<SandboxError> DecideShow(AdKind kind, const std::string& unit);

    // Any thread.
    void TraceAd(std::optional<AdKind> kind, std::string_view what, const std::string& unit = {},
                 nlohmann::ordered_json extra = nlohmann::ordered_json::object()) const;

    // `task` on the network's own thread `delay` real seconds from now (never within this
    // frame); dropped once the network is gone.
    void OnNetworkThread(double delay, std::function<void()> task);
    // The same on the main thread (what the network draws goes through the presenter there).
    void OnMainThread(double delay, std::function<void()> task);

    // Shows a full-screen ad of this kind and unit with its policy's duration; a reward line
    // ("Reward: 10 coins") makes it a rewarded ad, granted by the policy's reward rule.
    SandboxAdStage::ShowId Present(AdKind kind, const std::string& unit,
                                   SandboxAdStage::FullScreenHandlers handlers,
                                   std::string rewardLine = {});

    Engine::Runtime& GetRuntime() const { return _runtime; }
    SandboxAdStage& Stage() const { return *_stage; }

private:
    struct Forced {
        std::optional<AdKind> Kind;
        std::string Unit;
        LoadOutcome Outcome;
    };
    std::optional<LoadOutcome> TakeForced(AdKind kind, const std::string& unit);

    Engine::Runtime& _runtime;
    std::string _name;
    AdPolicy _defaults;
    std::shared_ptr<SandboxAdStage> _stage;
    std::shared_ptr<SandboxScheduler> _scheduler;
    std::shared_ptr<const bool> _life = std::make_shared<const bool>(true);
    Engine::Random _random;
    std::deque<Forced> _forcedLoads;
    std::vector<AdKind> _failingShows;
    std::vector<std::pair<AdKind, size_t>> _loadRequests;
};

}  // namespace Sdks
