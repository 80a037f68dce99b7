#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning", "error".
std::string_view LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    // May be called from any thread; the Logger never calls one sink from two threads at once.
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Writes "[level] text\n" to stderr.
class StderrLogSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

// Keeps every line, for tests. Thread-safe.
class CaptureLogSink final : public LogSink {
public:
    struct Line {
        LogLevel Level;
        std::string Text;
    };

    void Write(LogLevel level, std::string_view text) override;

    std::vector<Line> Lines() const;
    // Any line containing fragment.
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    // The texts of the lines at one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
};

// Thread-safe: SDK and HTTP threads may log.
class Logger {
public:
    void AddSink(std::shared_ptr<LogSink> sink);
    void RemoveSink(const std::shared_ptr<LogSink>& sink);

    void Write(LogLevel level, std::string_view text);
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Called after each line reaches the sinks (the engine records log lines in its trace through
    // this).
    void SetObserver(std::function<void(LogLevel, std::string_view)> observer);

    // How deeply a sink or observer may log from inside Write on the same thread; lines nested
    // deeper are dropped so a sink that logs about every line cannot recurse without end.
    static constexpr int MaxNesting = 4;

private:
    using Observer = std::function<void(LogLevel, std::string_view)>;

    // Guards the sink list and the observer; never held while calling out.
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<LogSink>> _sinks;
    std::shared_ptr<const Observer> _observer;
    // Held while a line goes to the sinks so every sink sees lines in the same order and no sink
    // runs on two threads at once; recursive so a sink may log on its own thread.
    std::recursive_mutex _deliveryMutex;
};

}  // namespace Engine
