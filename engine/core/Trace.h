#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

struct TraceStamp {
    double RealTime = 0;
    double GameTime = 0;
    int64_t Frame = 0;
};

// One structured happening.
struct TraceRecord {
    TraceStamp Stamp;
    std::string Kind;
    nlohmann::ordered_json Fields = nlohmann::ordered_json::object();

    // {"t": RealTime, "gt": GameTime, "f": Frame, "kind": Kind, then every member of Fields in
    // order}.
    nlohmann::ordered_json ToJson() const;
};

class TraceSink {
public:
    virtual ~TraceSink() = default;
    // The Trace never calls one sink from two threads at once.
    virtual void Write(const TraceRecord& record) = 0;
    virtual void Flush() {}
};

// One compact JSON object per line; flushes on Flush() and in its destructor.
class JsonLinesTraceSink final : public TraceSink {
public:
    // Truncates the file; creates parent folders.
    explicit JsonLinesTraceSink(const std::filesystem::path& file);
    ~JsonLinesTraceSink() override;

    JsonLinesTraceSink(const JsonLinesTraceSink&) = delete;
    JsonLinesTraceSink& operator=(const JsonLinesTraceSink&) = delete;

    void Write(const TraceRecord& record) override;
    void Flush() override;

    // A file that cannot be opened: IsOpen false, Error says why and names the file, and Write
    // does nothing.
    bool IsOpen() const { return _open; }
    const std::string& Error() const { return _error; }

private:
    std::mutex _mutex;
    std::ofstream _stream;
    bool _open = false;
    std::string _error;
};

// Keeps every record, for tests and tools. Thread-safe.
class MemoryTraceSink final : public TraceSink {
public:
    void Write(const TraceRecord& record) override;

    std::vector<TraceRecord> Records() const;
    std::vector<TraceRecord> OfKind(std::string_view kind) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<TraceRecord> _records;
};

// Thread-safe: any thread may record.
class Trace {
public:
    void AddSink(std::shared_ptr<TraceSink> sink);
    void RemoveSink(const std::shared_ptr<TraceSink>& sink);
    // Default: all zero.
    void SetStampSource(std::function<TraceStamp()> source);
    void Record(std::string_view kind,
                nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    void Flush();
    // Cheap; lets callers skip building fields when nobody listens.
    bool HasSinks() const { return _sinkCount.load(std::memory_order_relaxed) > 0; }

    // How deeply a sink or stamp source may record from inside Record on the same thread;
    // records nested deeper are dropped so a recording sink cannot recurse without end.
    static constexpr int MaxNesting = 4;

private:
    // Guards the sink list and the stamp source; held while a record goes out so records reach
    // every sink in stamp order. Recursive so a sink may record or log on its own thread.
    mutable std::recursive_mutex _mutex;
    std::vector<std::shared_ptr<TraceSink>> _sinks;
    std::function<TraceStamp()> _stampSource;
    std::atomic<size_t> _sinkCount = 0;
};

}  // namespace Engine
