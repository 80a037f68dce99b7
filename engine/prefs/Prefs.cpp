#include "engine/prefs/Prefs.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Trace.h"

namespace Engine {

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// Closes a descriptor on every way out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return _fd; }
    bool IsOpen() const { return _fd >= 0; }
    // Returns false with errno set when close reports a failed write.
    bool Close() {
        if (_fd < 0) {
            return true;
        }
        const int result = ::close(_fd);
        _fd = -1;
        return result == 0;
    }

private:
    int _fd;
};

// Returns an error text, or nothing on success.
std::optional<std::string> WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ErrnoText();
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return std::nullopt;
}

// The temp file is written, flushed to disk and only then renamed over the file, and the folder
// synced so the rename itself survives a power cut: readers see the old or the new content.
std::optional<std::string> WriteAtomically(const std::filesystem::path& file,
                                           const std::filesystem::path& temporary,
                                           std::string_view bytes) {
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return "cannot create folder " + folder.string() + ": " + ec.message();
        }
    }
    {
        FileDescriptor fd(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!fd.IsOpen()) {
            return "cannot create " + temporary.string() + ": " + ErrnoText();
        }
        if (auto error = WriteAll(fd.Get(), bytes)) {
            std::filesystem::remove(temporary, ec);
            return "cannot write " + temporary.string() + ": " + *error;
        }
        if (::fsync(fd.Get()) != 0 || !fd.Close()) {
            const std::string error = ErrnoText();
            std::filesystem::remove(temporary, ec);
            return "cannot flush " + temporary.string() + ": " + error;
        }
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string error = ErrnoText();
        std::filesystem::remove(temporary, ec);
        return "cannot replace it with " + temporary.string() + ": " + error;
    }
    // The new content is in place; a folder that cannot be synced (some file systems refuse)
    // only weakens the guarantee against power loss, so it is not reported as a failure.
    FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen()) {
        ::fsync(dir.Get());
    }
    return std::nullopt;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, Logger& log, Trace& trace)
    : _file(std::move(file)), _log(log), _trace(trace) {
    Load();
}

std::filesystem::path Prefs::TemporaryFile() const {
    std::filesystem::path temporary = _file;
    temporary += ".tmp";
    return temporary;
}

void Prefs::Load() {
    std::error_code ec;
    // A write interrupted before its rename leaves the temp file; the real file is still whole.
    const std::filesystem::path temporary = TemporaryFile();
    if (std::filesystem::exists(temporary, ec)) {
        std::filesystem::remove(temporary, ec);
        if (ec) {
            _log.Warning("prefs: cannot remove leftover " + temporary.string() + ": " +
                         ec.message());
        }
    }

    const auto status = std::filesystem::status(_file, ec);
    if (!std::filesystem::exists(status)) {
        return;  // first run: no saved values
    }

    std::ifstream stream(_file, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    if (!stream || std::filesystem::is_directory(status)) {
        MoveAside("it cannot be read");
        return;
    }

    const auto json = nlohmann::json::parse(content.str(), nullptr, false);
    if (json.is_discarded()) {
        MoveAside("it is not valid JSON");
        return;
    }
    if (!json.is_object()) {
        MoveAside("it is not a JSON object");
        return;
    }
    std::map<std::string, int32_t, std::less<>> values;
    for (const auto& [key, value] : json.items()) {
        // Unsigned first: nlohmann counts unsigned numbers as integers too, and a huge one read as
        // int64 would wrap into range.
        const bool fits = value.is_number_unsigned()
                              ? value.get<uint64_t>() <=
                                    static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                              : value.is_number_integer() &&
                                    value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                    value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!fits) {
            MoveAside("the value of \"" + key + "\" is not a 32-bit integer");
            return;
        }
        values[key] = static_cast<int32_t>(value.get<int64_t>());
    }
    _values = std::move(values);
}

void Prefs::MoveAside(const std::string& reason) {
    std::error_code ec;
    std::filesystem::path aside = _file;
    aside += ".corrupt";
    // Never overwrite an earlier corrupt file: each may hold something worth recovering.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = _file;
        aside += ".corrupt." + std::to_string(n);
    }
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        _log.Error("prefs: " + _file.string() + " is unusable (" + reason +
                   ") and cannot be moved to " + aside.string() + ": " + ec.message() +
                   "; starting with no saved values");
        return;
    }
    _log.Warning("prefs: " + _file.string() + " is unusable (" + reason + "); moved it to " +
                 aside.string() + " and starting with no saved values");
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

bool Prefs::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    if (!IsValidUtf8(key)) {
        // Such a key could never be written as JSON, so it would be lost at the next start.
        _log.Error("prefs: ignored a key that is not valid UTF-8 (value " + std::to_string(value) +
                   ")");
        return;
    }
    const auto found = _values.find(key);
    if (found != _values.end()) {
        if (found->second == value) {
            return;
        }
        found->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    _trace.Record("prefs", {{"key", key}, {"value", value}});
    Save();
}

int32_t Prefs::Increment(std::string_view key) {
    const int32_t value = GetInt(key);
    if (value == std::numeric_limits<int32_t>::max()) {
        _log.Warning("prefs: \"" + std::string(key) + "\" in " + _file.string() +
                     " is already at the largest value it can hold; it stays " +
                     std::to_string(value));
        return value;
    }
    SetInt(key, value + 1);
    return value + 1;
}

void Prefs::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return;
    }
    _values.erase(found);
    _trace.Record("prefs", {{"key", key}, {"value", nullptr}});
    Save();
}

void Prefs::DeleteAll() {
    if (_values.empty()) {
        return;
    }
    for (const auto& [key, value] : _values) {
        _trace.Record("prefs", {{"key", key}, {"value", nullptr}});
    }
    _values.clear();
    Save();
}

bool Prefs::Save() {
    // Keys in sorted order and one per line, so the file reads and diffs well.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _values) {
        json[key] = value;
    }
    std::string bytes = json.dump(2);
    bytes += '\n';
    if (auto error = WriteAtomically(_file, TemporaryFile(), bytes)) {
        _log.Error("prefs: cannot save " + _file.string() + ": " + *error +
                   "; the values stay in memory for this session");
        return false;
    }
    return true;
}

}  // namespace Engine
