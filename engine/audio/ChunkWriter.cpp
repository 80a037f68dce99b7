/*
 * Streams bytes to a file through two buffers: Append fills one, HandOver swaps it with the other,
 * and Run writes that out. _inFlight decides who may touch _writing: the thread while it is set,
 * the caller while it is clear. One condition variable signals both a chunk to write and a chunk
 * done.
 */
#include "engine/audio/ChunkWriter.h"

#include <algorithm>
#include <cerrno>

namespace Engine {

ChunkWriter::ChunkWriter(std::FILE* file, size_t chunkBytes, WorkerTasks workers)
    : _file(file),
      _chunkBytes(std::max<size_t>(chunkBytes, 1)),
      _workers(RunnableWorkerTasks(workers)) {
    _filling.reserve(_chunkBytes);
    if (_workers == WorkerTasks::OnThread) {
        _writing.reserve(_chunkBytes);
        _thread = std::thread([this] { Run(); });
    }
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
        // With chunks of 8 bytes, appending 20 to an empty buffer hands over twice and leaves 4
        // waiting for more bytes or for Finish.
        if (_filling.size() == _chunkBytes) {
            HandOver();
        }
    }
    return !_failed.load(std::memory_order_acquire);
}

bool ChunkWriter::Finish() {
    if (_finished) {
        return !_failed.load(std::memory_order_acquire);
    }
    _finished = true;
    // The last, partial chunk goes out before _stopping is set, while the thread is sure to be
    // still waiting for work.
    if (!_filling.empty()) {
        HandOver();
    }
    if (_thread.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _changed.notify_all();
        _thread.join();
    }
    return !_failed.load(std::memory_order_acquire);
}

int ChunkWriter::Errno() const {
    std::lock_guard lock(_mutex);
    return _errno;
}

void ChunkWriter::HandOver() {
    if (_workers == WorkerTasks::Inline) {
        const int error = _failed ? 0 : Write(_filling);
        _filling.clear();
        std::lock_guard lock(_mutex);
        NoteFailure(error);
        return;
    }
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

int ChunkWriter::Write(const std::vector<uint8_t>& bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), _file) == bytes.size()) {
        return 0;
    }
    // A short write need not set errno; EIO keeps such a failure from passing as 0, which means
    // success.
    return errno != 0 ? errno : EIO;
}

void ChunkWriter::NoteFailure(int error) {
    if (error != 0 && !_failed.load(std::memory_order_relaxed)) {
        _errno = error;
        _failed.store(true, std::memory_order_release);
    }
}

void ChunkWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _inFlight || _stopping; });
        // Stops only with no chunk in flight, so one handed over just before the stop is still
        // written.
        if (!_inFlight) {
            return;
        }
        // Written without the lock, so the caller can go on filling; _inFlight is still set and
        // keeps HandOver from swapping the buffer away.
        lock.unlock();
        const int error = Write(_writing);
        lock.lock();
        NoteFailure(error);
        _inFlight = false;
        _changed.notify_all();
    }
}

}  // namespace Engine
