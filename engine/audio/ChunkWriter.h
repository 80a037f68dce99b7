#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Threads.h"

namespace Engine {

// Writes a file's bytes on a thread of its own, a chunk at a time: while one chunk goes to the
// disk the caller fills the next, and only waits when the disk is a whole chunk behind. An
// hour's recorded mix is most of a gigabyte, whose writing would otherwise stall the frames
// that render it. The file stays the caller's; it must not touch it until Finish returns.
// Inline (without threads), each chunk is written as soon as it is full.
class ChunkWriter {
public:
    static constexpr size_t DefaultChunkBytes = size_t{1} << 20;

    explicit ChunkWriter(std::FILE* file, size_t chunkBytes = DefaultChunkBytes,
                         WorkerTasks workers = DefaultWorkerTasks);
    ~ChunkWriter();
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    // Queues the bytes. False once a write has failed; Errno then says why.
    bool Append(const void* bytes, size_t size);
    // Writes what is queued and waits for it. False if any write failed.
    bool Finish();
    int Errno() const;

private:
    void Run();
    // Waits for the chunk in flight, then sends the filled one; inline, writes it.
    void HandOver();
    // 0, or the errno of a failed write.
    int Write(const std::vector<uint8_t>& bytes);
    // Keeps the first failure. Under the lock.
    void NoteFailure(int error);

    std::FILE* _file;
    size_t _chunkBytes;
    const WorkerTasks _workers;
    std::vector<uint8_t> _filling;
    std::vector<uint8_t> _writing;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _inFlight = false;
    bool _stopping = false;
    bool _finished = false;
    // Read on every append without the lock; _errno is written before it is set.
    std::atomic<bool> _failed = false;
    int _errno = 0;
    std::thread _thread;
};

}  // namespace Engine
