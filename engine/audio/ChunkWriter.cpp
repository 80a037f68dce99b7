#include "engine/audio/ChunkWriter.h"

#include <algorithm>
#include <cerrno>

namespace Engine {

ChunkWriter::ChunkWriter(std::FILE* file, size_t chunkBytes)
    : _file(file), _chunkBytes(std::max<size_t>(chunkBytes, 1)) {
    _filling.reserve(_chunkBytes);
    _writing.reserve(_chunkBytes);
    _thread = std::thread([this] { Run(); });
}

ChunkWriter::~ChunkWriter() {
    Finish();
}

bool ChunkWriter::Append(const void* bytes, size_t size) {
    const auto* from = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        if (_failed.load(std::memory_order_acquire)) {
            return false;
        }
        const size_t room = _chunkBytes - _filling.size();
        const size_t taken = std::min(room, size);
        _filling.insert(_filling.end(), from, from + taken);
        from += taken;
        size -= taken;
        if (_filling.size() == _chunkBytes) {
            HandOver();
        }
    }
    return !_failed.load(std::memory_order_acquire);
}

bool ChunkWriter::Finish() {
    if (!_thread.joinable()) {
        return !_failed.load(std::memory_order_acquire);
    }
    if (!_filling.empty()) {
        HandOver();
    }
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
    return !_failed.load(std::memory_order_acquire);
}

int ChunkWriter::Errno() const {
    std::lock_guard lock(_mutex);
    return _errno;
}

void ChunkWriter::HandOver() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return !_inFlight; });
    if (_failed) {
        _filling.clear();  // nothing more reaches a file that could not be written
        return;
    }
    _filling.swap(_writing);
    _filling.clear();
    _inFlight = true;
    lock.unlock();
    _changed.notify_all();
}

void ChunkWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _inFlight || _stopping; });
        if (!_inFlight) {
            return;
        }
        lock.unlock();
        errno = 0;
        const bool written =
            std::fwrite(_writing.data(), 1, _writing.size(), _file) == _writing.size();
        const int error = errno;
        lock.lock();
        if (!written && !_failed.load(std::memory_order_relaxed)) {
            _errno = error != 0 ? error : EIO;
            _failed.store(true, std::memory_order_release);
        }
        _inFlight = false;
        _changed.notify_all();
    }
}

}  // namespace Engine
