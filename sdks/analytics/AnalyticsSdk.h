#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace Sdks {

// What the platform services the analytics SDK depends on were found to be.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
// "Available", "UnavailableDisabled", ...
std::string_view DependencyStatusName(DependencyStatus status);
// The status of that name, or none.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

// The SDK's own log verbosity, most verbose first.
enum class SdkLogLevel { Verbose, Debug, Info, Warning, Error, Assert };
// "Verbose", "Debug", ...
std::string_view SdkLogLevelName(SdkLogLevel level);

// The analytics and crash-reporting SDK as the ads package uses it.
class AnalyticsSdk {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~AnalyticsSdk() = default;

    // Checks, and repairs where it can, what the SDK depends on. The answer comes later, on a
    // thread of the SDK's choosing, never the caller's.
    virtual void CheckAndFixDependencies(DependencyCallback onDone) = 0;
    // Obtains the default application object, which completes the SDK's start.
    virtual void InitializeDefaultApp() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetLogLevel(SdkLogLevel level) = 0;
    // One event without parameters, named exactly as given.
    virtual void LogEvent(std::string_view name) = 0;
    // One line of the crash reporter's log, as given.
    virtual void CrashLog(std::string_view line) = 0;
};

}  // namespace Sdks
