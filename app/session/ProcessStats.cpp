#include "app/session/ProcessStats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace GlimmoApp {

namespace {

// Before main, as close to the process's start as this program gets by itself.
const std::chrono::steady_clock::time_point StaticStart = std::chrono::steady_clock::now();

// The process's start in seconds since boot: field 22 of /proc/self/stat, in clock ticks.
// The command's name (field 2) may hold spaces, so counting starts after its ")".
std::optional<double> StartSinceBoot() {
    std::ifstream file("/proc/self/stat");
    std::string stat;
    std::getline(file, stat);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Fields 3 to 21, then the start time.
    for (int i = 3; i <= 21; ++i) {
        fields >> field;
    }
    unsigned long long ticks = 0;
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!(fields >> ticks) || perSecond <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(ticks) / static_cast<double>(perSecond);
}

}  // namespace

double SecondsSinceProcessStart() {
    timespec boot{};
    const std::optional<double> start = StartSinceBoot();
    if (start && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
        const double now =
            static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) / 1e9;
        if (now >= *start) {
            return now - *start;
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - StaticStart).count();
}

std::optional<double> PeakMemoryMB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return std::nullopt;
    }
    // Linux gives kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace GlimmoApp
