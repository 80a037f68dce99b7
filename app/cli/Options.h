#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace GlimmoApp {

// How fast a headless run goes: as fast as the machine can, or in step with the wall clock.
enum class Speed { Max, Realtime };

// A frame to save: the first whose real time (seconds since start) is at or after Time.
struct Screenshot {
    double Time = 0;
    std::filesystem::path File;
};

// What the command line asked for, with every default filled in.
struct Options {
    // Asked for explicitly; without it a run with a display would open a window.
    bool Headless = false;
    // A device profile's name in the content's devices/ folder, or a file; empty: the phone.
    std::string Device;
    std::filesystem::path DataDir;
    std::filesystem::path ContentDir;
    std::filesystem::path GeneratedDir;
    std::optional<std::filesystem::path> Sandbox;
    std::optional<uint64_t> Seed;
    int Fps = 60;
    Speed Pace = Speed::Realtime;
    std::optional<double> Seconds;
    std::optional<std::filesystem::path> Script;
    std::optional<std::filesystem::path> Trace;
    std::optional<std::filesystem::path> RecordMix;
    // A window run writes how its frames went here at its end.
    std::optional<std::filesystem::path> FrameStats;
    // In the order given.
    std::vector<Screenshot> Screenshots;
    bool Quiet = false;
    bool Verbose = false;
};

}  // namespace GlimmoApp
