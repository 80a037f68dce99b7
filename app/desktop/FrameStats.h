#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace GlimmoApp {

// How a window run's frames went, for measuring: when the first was shown, how many followed,
// how fast and how evenly, and what the process's CPU cost. Times are given by the caller
// (steady seconds for intervals, CLOCK_REALTIME nanoseconds to line frames up with other
// programs' clocks), so the arithmetic is tested without a window.
class FrameStats {
public:
    // A frame that took longer than this is listed.
    static constexpr double LongFrameMs = 33.0;
    // A run with frames that stall all the time lists only the first ones (all are counted).
    static constexpr size_t MostLongFramesListed = 1000;

    struct LongFrame {
        double Ms = 0;
        int64_t EndedRealtimeNs = 0;
    };

    // A frame was shown at `steadySeconds` (any steady clock), `realtimeNs` on the wall clock.
    void Shown(double steadySeconds, int64_t realtimeNs);

    int64_t FirstRealtimeNs() const { return _firstRealtimeNs; }
    uint64_t Frames() const { return _frames; }
    // From the first frame shown to the last.
    double WallSeconds() const { return _lastSteady - _firstSteady; }
    // Frames after the first over the time they took; 0 with fewer than two.
    double MeanFps() const;
    double LongestMs() const { return _longest.Ms; }
    const LongFrame& Longest() const { return _longest; }
    const std::vector<LongFrame>& LongFrames() const { return _long; }
    uint64_t LongFrameCount() const { return _longCount; }

    // One JSON object, with the process's CPU seconds so far (user and system) as given.
    std::string ToJson(double cpuSeconds) const;
    // Writes ToJson with this process's CPU time; false with `error` set when it cannot.
    bool Write(const std::filesystem::path& file, std::string& error) const;

    // This process's user and system CPU seconds so far.
    static double ProcessCpuSeconds();
    static int64_t RealtimeNowNs();

private:
    uint64_t _frames = 0;
    double _firstSteady = 0;
    double _lastSteady = 0;
    int64_t _firstRealtimeNs = 0;
    LongFrame _longest;
    std::vector<LongFrame> _long;
    uint64_t _longCount = 0;
};

}  // namespace GlimmoApp
