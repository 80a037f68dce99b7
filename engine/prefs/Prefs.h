#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class Logger;
class Trace;

// The game's persisted integers, kept as a JSON object in one file. Every change is written at
// once and atomically, so a crash leaves the old or the new content. Main thread only.
class Prefs {
public:
    Prefs(std::filesystem::path file, Logger& log, Trace& trace);

    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Missing key -> defaultValue.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    // Adds 1 to a counter (missing: 0) and returns it. One already at the largest 32-bit value,
    // which only a crafted file holds, stays there with a warning rather than wrapping round.
    int32_t Increment(std::string_view key);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& File() const { return _file; }
    // Where a write goes before it is renamed over File().
    std::filesystem::path TemporaryFile() const;

private:
    void Load();
    void MoveAside(const std::string& reason);
    // Writes every value; on failure logs an error and keeps the values in memory.
    bool Save();

    std::filesystem::path _file;
    Logger& _log;
    Trace& _trace;
    std::map<std::string, int32_t, std::less<>> _values;
};

}  // namespace Engine
