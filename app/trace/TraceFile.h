#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Trace.h"

namespace GlimmoApp {

// The session's trace file: JSON Lines, one record a line as {"t", "gt", "f", "kind", then the
// record's fields}, of the kinds a reader of a session wants. The engine's plumbing (HTTP,
// consent SDK calls, SDK start-up, screen wake, reachability, crash log) stays out of it. Times
// are given to the microsecond.
class TraceFile final : public Engine::TraceSink {
public:
    static constexpr std::array<std::string_view, 11> Kinds = {
        "event",        "log",   "scene",     "ad",    "url",   "dialog",
        "notification", "prefs", "timescale", "focus", "script"};
    static bool Keeps(std::string_view kind);

    // Truncates the file; creates its folder.
    explicit TraceFile(const std::filesystem::path& file);

    // A file that cannot be opened: IsOpen false and Error names it and says why.
    bool IsOpen() const { return _lines.IsOpen(); }
    const std::string& Error() const { return _lines.Error(); }
    const std::filesystem::path& Path() const { return _path; }

    void Write(const Engine::TraceRecord& record) override;
    void Flush() override { _lines.Flush(); }

private:
    std::filesystem::path _path;
    Engine::JsonLinesTraceSink _lines;
};

}  // namespace GlimmoApp
