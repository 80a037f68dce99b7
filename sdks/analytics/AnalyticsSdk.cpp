/*
 * Translates dependency statuses and log levels to their names, and status names back to statuses.
 * Both status directions search one table, so a name given out by one is understood by the other,
 * while log levels are found by position.
 */
#include "sdks/analytics/AnalyticsSdk.h"

#include <array>
#include <utility>

namespace Sdks {

namespace {

constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> StatusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

// The order must follow the declaration of SdkLogLevel, whose values index this array directly:
// Warning is 3 and picks the fourth entry.
constexpr std::array<std::string_view, 6> LevelNames{"Verbose", "Debug", "Info",
                                                     "Warning", "Error", "Assert"};

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& [value, name] : StatusNames) {
        if (value == status) {
            return name;
        }
    }
    return "UnavailableOther";
}

// The match is exact, case included: "available" gives none.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
    for (const auto& [value, known] : StatusNames) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view SdkLogLevelName(SdkLogLevel level) {
    // A value outside the enum, even a negative one, becomes an index past the end and yields
    // "Debug".
    auto index = static_cast<size_t>(level);
    return index < LevelNames.size() ? LevelNames[index] : "Debug";
}

}  // namespace Sdks
