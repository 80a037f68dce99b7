#include "engine/core/Trace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace Engine {

namespace {

thread_local int TraceNesting = 0;

struct TraceNestingScope {
    TraceNestingScope() { ++TraceNesting; }
    ~TraceNestingScope() { --TraceNesting; }
    TraceNestingScope(const TraceNestingScope&) = delete;
    TraceNestingScope& operator=(const TraceNestingScope&) = delete;
};

}  // namespace

nlohmann::ordered_json TraceRecord::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["t"] = Stamp.RealTime;
    json["gt"] = Stamp.GameTime;
    json["f"] = Stamp.Frame;
    json["kind"] = Kind;
    if (Fields.is_object()) {
        for (const auto& [key, value] : Fields.items()) {
            // A field named like a header member must not overwrite the stamp or the kind.
            const bool clashes = key == "t" || key == "gt" || key == "f" || key == "kind";
            json[clashes ? "_" + key : key] = value;
        }
    } else if (!Fields.is_null()) {
        // A caller that passed a bare value still gets it into the line rather than lost.
        json["value"] = Fields;
    }
    return json;
}

JsonLinesTraceSink::JsonLinesTraceSink(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    _stream.open(file, std::ios::out | std::ios::trunc | std::ios::binary);
    _open = _stream.is_open();
    if (!_open) {
        const int error = errno;
        std::string reason = ec ? ec.message() : std::strerror(error);
        _error = "cannot open trace file " + file.string() + ": " + reason;
    }
}

JsonLinesTraceSink::~JsonLinesTraceSink() {
    Flush();
}

void JsonLinesTraceSink::Write(const TraceRecord& record) {
    if (!_open) {
        return;
    }
    // Invalid UTF-8 in a field becomes U+FFFD rather than an exception or a lost line.
    std::string line =
        record.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line += '\n';
    std::lock_guard lock(_mutex);
    _stream.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void JsonLinesTraceSink::Flush() {
    std::lock_guard lock(_mutex);
    if (_open) {
        _stream.flush();
    }
}

void MemoryTraceSink::Write(const TraceRecord& record) {
    std::lock_guard lock(_mutex);
    _records.push_back(record);
}

std::vector<TraceRecord> MemoryTraceSink::Records() const {
    std::lock_guard lock(_mutex);
    return _records;
}

std::vector<TraceRecord> MemoryTraceSink::OfKind(std::string_view kind) const {
    std::lock_guard lock(_mutex);
    std::vector<TraceRecord> result;
    for (const auto& record : _records) {
        if (record.Kind == kind) {
            result.push_back(record);
        }
    }
    return result;
}

void MemoryTraceSink::Clear() {
    std::lock_guard lock(_mutex);
    _records.clear();
}

void Trace::AddSink(std::shared_ptr<TraceSink> sink) {
    if (!sink) {
        return;
    }
    std::lock_guard lock(_mutex);
    _sinks.push_back(std::move(sink));
    _sinkCount.store(_sinks.size(), std::memory_order_relaxed);
}

void Trace::RemoveSink(const std::shared_ptr<TraceSink>& sink) {
    std::lock_guard lock(_mutex);
    _sinks.erase(std::remove(_sinks.begin(), _sinks.end(), sink), _sinks.end());
    _sinkCount.store(_sinks.size(), std::memory_order_relaxed);
}

void Trace::SetStampSource(std::function<TraceStamp()> source) {
    std::lock_guard lock(_mutex);
    _stampSource = std::move(source);
}

void Trace::Record(std::string_view kind, nlohmann::ordered_json fields) {
    if (!HasSinks() || TraceNesting >= MaxNesting) {
        return;
    }
    TraceNestingScope nesting;

    TraceRecord record;
    record.Kind = std::string(kind);
    record.Fields = std::move(fields);

    std::lock_guard lock(_mutex);
    // Stamped under the lock so stamps in every sink rise in the order records were written.
    if (_stampSource) {
        record.Stamp = _stampSource();
    }
    // A copy: a sink that records or adds sinks must not change the list being walked.
    const auto sinks = _sinks;
    for (const auto& sink : sinks) {
        sink->Write(record);
    }
}

void Trace::Flush() {
    std::lock_guard lock(_mutex);
    const auto sinks = _sinks;
    for (const auto& sink : sinks) {
        sink->Flush();
    }
}

}  // namespace Engine
