#pragma once

// Profile member "analytics" (every entry optional):
//   "dependencyStatus": the status the dependency check answers, by name ("Available",
//                       "UnavailableMissing", ...); default "Available"; an unknown name is
//                       logged and answered as "UnavailableOther".
//   "checkLatency":     real seconds before the check answers; default 0.2.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sdks/analytics/AnalyticsSdk.h"

namespace Engine {
class Runtime;
}

namespace Sdks {

// The analytics and crash-reporting service of this platform. Events go, one JSON line each
// ({"name", "time", "launch"}), to analytics.jsonl in the data folder and crash-log lines to
// crash.log there; the latest of each are kept in memory too, so a long session does not grow
// with them. A file whose last line a crash cut short is ended on start, with a warning, so the
// next line is whole. It counts its own launches in a small state file beside them. The
// dependency check answers from the sandbox's worker thread. Everything is traced: "event"
// (name), "crashlog" (line), "sdk" (service, call, answer). A file that cannot be written is
// logged once; the rest still works.
class SandboxAnalyticsSdk final : public AnalyticsSdk {
public:
    struct Event {
        std::string Name;
        double Time = 0;
        int64_t Launch = 0;
    };

    explicit SandboxAnalyticsSdk(Engine::Runtime& runtime);
    SandboxAnalyticsSdk(const SandboxAnalyticsSdk&) = delete;
    SandboxAnalyticsSdk& operator=(const SandboxAnalyticsSdk&) = delete;

    void CheckAndFixDependencies(DependencyCallback onDone) override;
    void InitializeDefaultApp() override;
    bool IsInitialized() const override;
    void SetLogLevel(SdkLogLevel level) override;
    void LogEvent(std::string_view name) override;
    void CrashLog(std::string_view line) override;

    // How many of this run's latest events and crash-log lines are kept in memory.
    static constexpr size_t KeptInMemory = 256;

    // The latest of what this run sent (at most KeptInMemory), oldest first.
    std::vector<Event> Events() const;
    std::vector<std::string> CrashLines() const;
    SdkLogLevel LogLevel() const;
    // This launch's number, counted by the SDK itself from 1.
    int64_t Launch() const { return _launch; }

    std::filesystem::path EventsFile() const;
    std::filesystem::path CrashLogFile() const;
    std::filesystem::path StateFile() const;

private:
    // An append-only file, opened on first use; a failure is logged the first time only.
    struct Output {
        std::filesystem::path Path;
        std::ofstream Stream;
        bool FailureReported = false;
    };

    int64_t CountLaunch();
    void EndTornLine(const std::filesystem::path& file);
    void Append(Output& output, std::string_view line);
    void ReportFailure(bool& reported, const std::string& what);
    DependencyStatus ProfileStatus();

    Engine::Runtime& _runtime;
    // Work left with the scheduler checks this, so it never reaches a service that is gone.
    std::shared_ptr<const bool> _life = std::make_shared<const bool>(true);
    int64_t _launch = 0;

    // Events may come from any thread.
    mutable std::mutex _mutex;
    std::deque<Event> _events;
    std::deque<std::string> _crashLines;
    SdkLogLevel _logLevel = SdkLogLevel::Info;
    bool _initialized = false;
    Output _eventsOut;
    Output _crashOut;
    bool _stateFailureReported = false;
};

}  // namespace Sdks
