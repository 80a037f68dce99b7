#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {

// Per thread, how many Logger::Write calls are in progress: counts a sink or observer that logs.
thread_local int LogNesting = 0;

struct LogNestingScope {
    LogNestingScope() { ++LogNesting; }
    ~LogNestingScope() { --LogNesting; }
    LogNestingScope(const LogNestingScope&) = delete;
    LogNestingScope& operator=(const LogNestingScope&) = delete;
};

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void StderrLogSink::Write(LogLevel level, std::string_view text) {
    // One fwrite per line so lines from different processes sharing stderr do not interleave.
    std::string line;
    line.reserve(text.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void CaptureLogSink::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    _lines.push_back({level, std::string(text)});
}

std::vector<CaptureLogSink::Line> CaptureLogSink::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

bool CaptureLogSink::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const Line& line) {
        return line.Text.find(fragment) != std::string::npos;
    });
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const Line& line) {
        return line.Level == level && line.Text.find(fragment) != std::string::npos;
    });
}

size_t CaptureLogSink::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(std::count_if(
        _lines.begin(), _lines.end(), [&](const Line& line) { return line.Level == level; }));
}

std::vector<std::string> CaptureLogSink::Texts(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> texts;
    for (const Line& line : _lines) {
        if (line.Level == level) {
            texts.push_back(line.Text);
        }
    }
    return texts;
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

void Logger::AddSink(std::shared_ptr<LogSink> sink) {
    if (!sink) {
        return;
    }
    std::lock_guard lock(_mutex);
    _sinks.push_back(std::move(sink));
}

void Logger::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(_mutex);
    _sinks.erase(std::remove(_sinks.begin(), _sinks.end(), sink), _sinks.end());
}

void Logger::SetObserver(std::function<void(LogLevel, std::string_view)> observer) {
    std::shared_ptr<const Observer> shared;
    if (observer) {
        shared = std::make_shared<const Observer>(std::move(observer));
    }
    std::lock_guard lock(_mutex);
    _observer = std::move(shared);
}

void Logger::Write(LogLevel level, std::string_view text) {
    if (LogNesting >= MaxNesting) {
        return;
    }
    LogNestingScope nesting;

    // Work on copies so sinks and the observer may add or remove sinks, or log, without the list
    // changing under them or the lock being held.
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::shared_ptr<const Observer> observer;
    {
        std::lock_guard lock(_mutex);
        sinks = _sinks;
        observer = _observer;
    }
    {
        std::lock_guard delivery(_deliveryMutex);
        for (const auto& sink : sinks) {
            sink->Write(level, text);
        }
    }
    // Outside the delivery lock: the observer takes the trace's locks, and the trace may log.
    if (observer) {
        (*observer)(level, text);
    }
}

}  // namespace Engine
