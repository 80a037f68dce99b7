/*
 * Turns the moments at which frames were shown into totals, a mean rate and a list of slow frames,
 * and writes them as JSON. Shown feeds it in time order; the steady clock gives the lengths, while
 * the realtime stamp only labels them.
 */
#include "app/desktop/FrameStats.h"

#include <sys/resource.h>

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

namespace GlimmoApp {

void FrameStats::Shown(double steadySeconds, int64_t realtimeNs) {
    // The first frame only starts the clock: no interval ends with it, so it can be neither long
    // nor longest.
    if (_frames++ == 0) {
        _firstSteady = steadySeconds;
        _lastSteady = steadySeconds;
        _firstRealtimeNs = realtimeNs;
        return;
    }
    const double ms = (steadySeconds - _lastSteady) * 1000.0;
    _lastSteady = steadySeconds;
    if (ms > _longest.Ms) {
        _longest = {ms, realtimeNs};
    }
    // A frame at 1.000 s and the next at 1.040 s make 40 ms, which is counted and listed. Once the
    // list is full, only the count grows.
    if (ms > LongFrameMs) {
        ++_longCount;
        if (_long.size() < MostLongFramesListed) {
            _long.push_back({ms, realtimeNs});
        }
    }
}

double FrameStats::MeanFps() const {
    const double seconds = WallSeconds();
    // Intervals are counted, not frames: 61 frames over one second are 60 fps.
    return _frames < 2 || seconds <= 0 ? 0.0 : static_cast<double>(_frames - 1) / seconds;
}

std::string FrameStats::ToJson(double cpuSeconds) const {
    nlohmann::ordered_json json;
    json["first_frame_realtime_ns"] = _firstRealtimeNs;
    json["frames"] = _frames;
    json["wall_seconds"] = WallSeconds();
    json["mean_fps"] = MeanFps();
    json["cpu_seconds"] = cpuSeconds;
    // This can pass 100, as the CPU time of all threads is summed: 4 CPU seconds in 2 wall seconds
    // give 200.
    json["cpu_percent"] = WallSeconds() > 0 ? 100.0 * cpuSeconds / WallSeconds() : 0.0;
    json["longest_frame_ms"] = _longest.Ms;
    json["longest_frame_ended_realtime_ns"] = _longest.EndedRealtimeNs;
    json["long_frame_threshold_ms"] = LongFrameMs;
    json["long_frames_count"] = _longCount;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LongFrame& frame : _long) {
        list.push_back({{"ms", frame.Ms}, {"ended_realtime_ns", frame.EndedRealtimeNs}});
    }
    json["long_frames"] = std::move(list);
    return json.dump();
}

bool FrameStats::Write(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToJson(ProcessCpuSeconds()) << '\n';
    // Closing flushes what is still buffered, so a write that fails only then is caught by the
    // check below.
    out.close();
    if (!out) {
        error = "cannot write \"" + file.string() + "\"";
        return false;
    }
    return true;
}

double FrameStats::ProcessCpuSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0.0;
    }
    auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int64_t FrameStats::RealtimeNowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace GlimmoApp
