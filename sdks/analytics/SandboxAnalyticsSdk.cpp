/*
 * Records analytics events and crash-log lines in local files, and answers the dependency check
 * with a status taken from the profile. Construction counts the launch and mends both output files
 * before the first append opens them. From then on an event or line goes, under one mutex, into a
 * bounded list in memory and out to its file, and is traced after the mutex is released. The
 * dependency check is answered later by the scheduler's worker, which first looks at a weak
 * reference to see whether the service still exists.
 */
#include "sdks/analytics/SandboxAnalyticsSdk.h"

#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.h"
#include "sdks/Sdks.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "sdks/sandbox/SandboxScheduler.h"
#include "sdks/sandbox/StateFile.h"

namespace Sdks {

namespace {

constexpr std::string_view AnalyticsService = "analytics";
constexpr double DefaultCheckLatency = 0.2;
// Room left for the one launch this run adds.
constexpr int64_t MostLaunches = std::numeric_limits<int64_t>::max() - 1;

// Callers hold _mutex. One removal is enough because a call adds one item: with 256 kept, the
// 257th push drops the first.
template <typename T>
void KeepLatest(std::deque<T>& kept, T item) {
    kept.push_back(std::move(item));
    if (kept.size() > SandboxAnalyticsSdk::KeptInMemory) {
        kept.pop_front();
    }
}

// A missing or empty file counts as ended, so EndTornLine neither creates a file nor puts a blank
// line at the top of one.
bool EndsWithLineFeed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) {
        return true;  // nothing there to be torn
    }
    // Stepping back one byte needs a file that is not empty, which the size check above ensures.
    in.seekg(-1, std::ios::end);
    char last = 0;
    // A byte that cannot be read counts as ended too, so a file is only mended when its last byte
    // is known to be something else.
    return !in.get(last) || last == '\n';
}

}  // namespace

AnalyticsSdk& Analytics(Engine::Runtime& runtime) {
    return AttachedOrSandbox<AnalyticsSdk, SandboxAnalyticsSdk>(runtime);
}

// The paths must be set before EndTornLine and Append use them, and the launch number is taken
// here because LogEvent stamps it on each event.
SandboxAnalyticsSdk::SandboxAnalyticsSdk(Engine::Runtime& runtime) : _runtime(runtime) {
    _eventsOut.Path = EventsFile();
    _crashOut.Path = CrashLogFile();
    _launch = CountLaunch();
    EndTornLine(_eventsOut.Path);
    EndTornLine(_crashOut.Path);
}

std::filesystem::path SandboxAnalyticsSdk::EventsFile() const {
    return _runtime.Options().DataDir / "analytics.jsonl";
}

std::filesystem::path SandboxAnalyticsSdk::CrashLogFile() const {
    return _runtime.Options().DataDir / "crash.log";
}

std::filesystem::path SandboxAnalyticsSdk::StateFile() const {
    return _runtime.Options().DataDir / "analytics_state.json";
}

// Reads the stored count, adds this run and writes the sum back: 4 stored makes this launch 5.
// When no state is read the count starts at 1, without a warning from here.
int64_t SandboxAnalyticsSdk::CountLaunch() {
    const std::filesystem::path file = StateFile();
    int64_t launches = 0;
    if (std::optional<nlohmann::json> state = ReadStateFile(file)) {
        if (std::optional<int64_t> stored = StateInteger(*state, "launches", 0, MostLaunches)) {
            launches = *stored;
        } else {
            _runtime.GetLog().Warning("Analytics state " + file.string() +
                                      " holds no launch count that can be read; counting "
                                      "launches from 1 again");
        }
    }
    ++launches;
    // A failed write does not change this run's number, but if the old count is still in the file
    // the next run will arrive at the same number again.
    if (!WriteStateFile(file, {{"launches", launches}})) {
        ReportFailure(_stateFailureReported,
                      "Analytics state " + file.string() + " cannot be written");
    }
    return launches;
}

// A crash while a line was written leaves it without its line end, and the next line appended
// would be glued onto it: the line is ended here, so only the torn one is lost.
void SandboxAnalyticsSdk::EndTornLine(const std::filesystem::path& file) {
    if (EndsWithLineFeed(file)) {
        return;
    }
    // Append mode leaves the existing content alone, the torn line included; only its line end is
    // added.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << '\n';
    // Flushing here brings a write error to light while it can still be logged; in the stream's
    // destructor it would go unnoticed.
    if (!out.flush()) {
        _runtime.GetLog().Warning("Analytics: the last line of " + file.string() +
                                  " was cut short and cannot be ended; the next line may be "
                                  "glued onto it");
        return;
    }
    _runtime.GetLog().Warning("Analytics: the last line of " + file.string() +
                              " was cut short, as a crash while writing leaves it; ended it so "
                              "the next line starts whole");
}

// Latency and status are read during the call, so a later change of the profile does not alter an
// answer already on its way.
void SandboxAnalyticsSdk::CheckAndFixDependencies(DependencyCallback onDone) {
    const nlohmann::json& section = SandboxProfile::For(_runtime).Section(AnalyticsService);
    const double latency = ProfileValue<double>(section, "checkLatency", DefaultCheckLatency);
    const DependencyStatus status = ProfileStatus();
    std::weak_ptr<const bool> life = _life;
    SandboxScheduler::For(_runtime).OnWorker(
        latency, [this, life, status, onDone = std::move(onDone)] {
            // This test has to come before any use of `this`. When the service is gone, onDone is
            // not called at all.
            if (life.expired()) {
                return;
            }
            _runtime.GetTrace().Record("sdk", {{"service", AnalyticsService},
                                               {"call", "CheckAndFixDependencies"},
                                               {"answer", DependencyStatusName(status)}});
            if (onDone) {
                onDone(status);
            }
        });
}

// The names are those of DependencyStatusFromName, so "Missing" is refused with a warning and only
// "UnavailableMissing" gives that status.
DependencyStatus SandboxAnalyticsSdk::ProfileStatus() {
    const nlohmann::json& section = SandboxProfile::For(_runtime).Section(AnalyticsService);
    const auto name = ProfileValue<std::string>(section, "dependencyStatus", "Available");
    if (auto status = DependencyStatusFromName(name)) {
        return *status;
    }
    _runtime.GetLog().Warning("Sandbox profile: analytics dependencyStatus \"" + name +
                              "\" is not a status; answering UnavailableOther");
    return DependencyStatus::UnavailableOther;
}

// Takes effect at once and does not ask whether a dependency check was made. A second call changes
// nothing but is traced again.
void SandboxAnalyticsSdk::InitializeDefaultApp() {
    {
        std::lock_guard lock(_mutex);
        _initialized = true;
    }
    _runtime.GetTrace().Record("sdk",
                               {{"service", AnalyticsService}, {"call", "InitializeDefaultApp"}});
}

bool SandboxAnalyticsSdk::IsInitialized() const {
    std::lock_guard lock(_mutex);
    return _initialized;
}

void SandboxAnalyticsSdk::SetLogLevel(SdkLogLevel level) {
    {
        std::lock_guard lock(_mutex);
        _logLevel = level;
    }
    _runtime.GetTrace().Record("sdk", {{"service", AnalyticsService},
                                       {"call", "SetLogLevel"},
                                       {"level", SdkLogLevelName(level)}});
}

SdkLogLevel SandboxAnalyticsSdk::LogLevel() const {
    std::lock_guard lock(_mutex);
    return _logLevel;
}

void SandboxAnalyticsSdk::LogEvent(std::string_view name) {
    Event event{std::string(name), _runtime.GetTime().Stamp().RealTime, _launch};
    // The ordered JSON type keeps the members as listed here; the plain one would sort them by
    // name.
    nlohmann::ordered_json line = {
        {"name", event.Name}, {"time", event.Time}, {"launch", event.Launch}};
    {
        // One lock spans both steps, so events from several threads have the same order in memory
        // and in the file.
        std::lock_guard lock(_mutex);
        KeepLatest(_events, event);
        // Dumping escapes a line feed inside the name, so an event takes up exactly one line.
        Append(_eventsOut, line.dump());
    }
    _runtime.GetTrace().Record("event", {{"name", event.Name}});
}

void SandboxAnalyticsSdk::CrashLog(std::string_view line) {
    {
        std::lock_guard lock(_mutex);
        KeepLatest(_crashLines, std::string(line));
        // The text is written unescaped: a line feed inside it makes two lines in the file but
        // stays one entry in memory.
        Append(_crashOut, line);
    }
    _runtime.GetTrace().Record("crashlog", {{"line", line}});
}

// Returns a copy, so the caller can walk through it while other threads go on logging.
std::vector<SandboxAnalyticsSdk::Event> SandboxAnalyticsSdk::Events() const {
    std::lock_guard lock(_mutex);
    return {_events.begin(), _events.end()};
}

std::vector<std::string> SandboxAnalyticsSdk::CrashLines() const {
    std::lock_guard lock(_mutex);
    return {_crashLines.begin(), _crashLines.end()};
}

// Callers hold _mutex, which guards the stream and its failure flag. The file is opened by the
// first line that needs it and then stays open.
void SandboxAnalyticsSdk::Append(Output& output, std::string_view line) {
    if (!output.Stream.is_open()) {
        // The error can be ignored because a folder that is still missing makes the open below
        // fail, and that is reported.
        std::error_code ignored;
        std::filesystem::create_directories(output.Path.parent_path(), ignored);
        output.Stream.clear();
        output.Stream.open(output.Path, std::ios::binary | std::ios::app);
    }
    if (output.Stream.is_open()) {
        output.Stream << line << '\n';
        // Flushing after each line hands it to the system before a crash can lose it, and shows a
        // write error on the line that caused it.
        output.Stream.flush();
        if (output.Stream) {
            return;
        }
        // Reopened on the next line, in case the trouble passes.
        output.Stream.close();
    }
    // Reached when the open failed as well as when the write did. The caller has already put the
    // entry in memory.
    ReportFailure(output.FailureReported,
                  output.Path.string() + " cannot be written; analytics are kept in memory");
}

// Each output has its own flag and it is not reset, so a file that recovers and fails again is not
// logged a second time.
void SandboxAnalyticsSdk::ReportFailure(bool& reported, const std::string& what) {
    if (reported) {
        return;
    }
    reported = true;
    _runtime.GetLog().Error(what);
}

}  // namespace Sdks
