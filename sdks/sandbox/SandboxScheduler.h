#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Threads.h"

namespace Engine {
class Runtime;
}

namespace Sdks {

// The clock and worker thread every sandbox answers through. Answers fall due after a latency
// in the runtime's real (unscaled) time and run at the start of the first frame at or after
// that moment, before the work posted from other threads is drained. A worker answer runs on
// the sandbox's own thread, as a real service's callback would, while the frame waits for it;
// so what it hands to the main thread is handled in that same frame, and a seeded session
// plays out the same way every time. Call from the main thread only.
class SandboxScheduler : public std::enable_shared_from_this<SandboxScheduler> {
public:
    using TaskId = uint64_t;

    // The scheduler attached to the runtime, attached on first use.
    static SandboxScheduler& For(Engine::Runtime& runtime);

    // Worker answers run as the runtime's options say (RuntimeOptions::Workers): inline, they
    // run on the main thread at the moment the frame would have waited for the worker.
    explicit SandboxScheduler(Engine::Runtime& runtime);
    SandboxScheduler(const SandboxScheduler&) = delete;
    SandboxScheduler& operator=(const SandboxScheduler&) = delete;
    // Drops what has not run and joins the worker.
    ~SandboxScheduler();

    // On the main thread, `delaySeconds` of real time from now (never within this frame).
    TaskId OnMain(double delaySeconds, std::function<void()> task);
    // On the worker, `delaySeconds` of real time from now (never within this frame).
    TaskId OnWorker(double delaySeconds, std::function<void()> task);
    // False when it already ran or was cancelled.
    bool Cancel(TaskId id);
    bool IsPending(TaskId id) const;
    size_t Pending() const { return _tasks.size(); }

    // Real seconds since the runtime started.
    double Now() const;
    // Runs every task due by now, in order of their due time, then of scheduling. Called at the
    // start of each frame; tasks scheduled meanwhile wait for a later frame.
    void RunDue();

private:
    struct Task {
        TaskId Id;
        double Due;
        bool OnWorker;
        std::function<void()> Work;
    };
    TaskId Add(double delaySeconds, bool onWorker, std::function<void()> task);
    void RunOnWorker(std::function<void()>& work);
    void RunCaught(std::function<void()>& work);
    void WorkerLoop();
    void ReportFailure(const std::string& what);

    Engine::Runtime& _runtime;
    const Engine::WorkerTasks _workerTasks;
    std::vector<Task> _tasks;
    TaskId _nextId = 1;

    // Not started when worker tasks run inline.
    std::thread _worker;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::function<void()>* _job = nullptr;
    bool _jobDone = false;
    bool _stopping = false;
};

}  // namespace Sdks
