#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Trace.h"

namespace GlimmoApp {

// What a session did, gathered from its trace records as they happen, and told in a few lines
// at the end: the scenes visited in order, the analytics events by name with counts, the ads
// shown per network and kind, the mix file and the trace file. A session of days visits
// thousands of scenes: the first and the last ScenesKept are told, with the count between.
class SessionSummary final : public Engine::TraceSink {
public:
    static constexpr size_t ScenesKept = 12;

    // Full-screen ads count when they open; banner and MREC views when an ad loads into them.
    static bool IsShown(const std::string& what, const std::string& format);

    void Write(const Engine::TraceRecord& record) override;

    // Where the session stopped; else the last record's stamp counts.
    void SetEnd(Engine::TraceStamp end);
    void SetMix(std::filesystem::path file, double seconds);
    void SetTraceFile(std::filesystem::path file);

    // The first and the last scenes visited (all of them, up to twice ScenesKept).
    std::vector<std::string> Scenes() const;
    std::map<std::string, int> Events() const;
    // (network, format) → ads shown.
    std::map<std::pair<std::string, std::string>, int> AdsShown() const;

    std::string Text() const;

private:
    mutable std::mutex _mutex;
    Engine::TraceStamp _end;
    bool _ended = false;
    void AddScene(std::string name);

    std::vector<std::string> _scenes;
    std::deque<std::string> _lastScenes;
    size_t _scenesLeftOut = 0;
    std::map<std::string, int> _events;
    std::map<std::pair<std::string, std::string>, int> _ads;
    std::optional<std::pair<std::filesystem::path, double>> _mix;
    std::optional<std::filesystem::path> _traceFile;
};

}  // namespace GlimmoApp
