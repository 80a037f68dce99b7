// Whatever the data folder holds at start, a launch reads it without a crash, a leak or undefined
// behaviour: the prefs, the stored notifications, the consent choice, the analytics files and
// the tracking decision, each through the reader the game starts with.
//
// An input is one or more files, each a header line "== NAME" followed by the file's bytes up
// to the next header line, e.g. "== prefs.json\n{\"level\": 3}". Unknown names are ignored.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/prefs/Prefs.h"
#include "fuzz/support/FuzzSupport.h"
#include "sdks/analytics/SandboxAnalyticsSdk.h"
#include "sdks/consent/SandboxConsentSdk.h"
#include "sdks/notifications/SandboxNotificationScheduler.h"
#include "sdks/popups/SandboxPopupService.h"
#include "tests/engine/support/TempFolder.h"

namespace {

constexpr std::string_view DataFiles[] = {
    "prefs.json",           "notifications.json", "consent.json",  "analytics.jsonl",
    "analytics_state.json", "crash.log",          "tracking.json",
};

bool IsDataFile(std::string_view name) {
    for (std::string_view known : DataFiles) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// Lays the input's files into an empty data folder. A file begins at a line "== NAME" and runs
// to the newline before the next such line.
void WriteFiles(const EngineTests::TempFolder& folder, std::string_view input) {
    constexpr std::string_view Header = "== ";
    constexpr std::string_view NextHeader = "\n== ";
    std::filesystem::remove_all(folder.Path / "data");
    std::filesystem::create_directories(folder.Path / "data");
    size_t at = input.starts_with(Header) ? 0 : input.find(NextHeader);
    if (at != std::string_view::npos && input[at] == '\n') {
        ++at;
    }
    while (at != std::string_view::npos) {
        const size_t nameEnd = std::min(input.find('\n', at), input.size());
        const std::string_view name =
            input.substr(at + Header.size(), nameEnd - at - Header.size());
        const size_t next = nameEnd < input.size() ? input.find(NextHeader, nameEnd) : nameEnd;
        const size_t bodyStart = std::min(nameEnd + 1, input.size());
        const size_t bodyEnd = std::max(std::min(next, input.size()), bodyStart);
        if (IsDataFile(name)) {
            folder.Write(std::filesystem::path("data") / std::string(name),
                         input.substr(bodyStart, bodyEnd - bodyStart));
        }
        at = next < input.size() ? next + 1 : std::string_view::npos;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static EngineTests::TempFolder folder;
    WriteFiles(folder, GlimmoFuzz::AsText(data, size));

    // The runtime reads the prefs as it starts; the services read their files as they are made
    // or first asked.
    Engine::HeadlessDriver driver(
        {.ContentDir = folder.Path / "content", .DataDir = folder.Path / "data"});
    Engine::Runtime& runtime = driver.GetRuntime();
    runtime.GetPrefs().SetInt("fuzz", runtime.GetPrefs().GetInt("fuzz") + 1);
    Sdks::SandboxConsentSdk consent(runtime);
    consent.CanRequestAds();
    Sdks::SandboxAnalyticsSdk analytics(runtime);
    analytics.LogEvent("fuzz_event");
    analytics.CrashLog("fuzz line");
    const auto launchedAt = std::chrono::system_clock::time_point(std::chrono::seconds(1709294400));
    Sdks::SandboxNotificationScheduler notifications(runtime, [launchedAt] { return launchedAt; });
    notifications.Pending();
    Sdks::SandboxPopupService popups(runtime);
    popups.Tracking();
    return 0;
}
