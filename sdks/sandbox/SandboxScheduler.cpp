/*
 * Holds delayed tasks and runs them from a frame hook once their due time in unscaled time has
 * come. OnMain and OnWorker both queue through Add, and RunDue picks the due tasks one by one. A
 * worker task is handed to the thread through _job while the main thread blocks until _jobDone, so
 * tasks do not overlap. _mutex guards only that handover and _stopping; the task list has no lock
 * and belongs to the main thread.
 */
#include "sdks/sandbox/SandboxScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/runtime/Runtime.h"

namespace Sdks {

SandboxScheduler& SandboxScheduler::For(Engine::Runtime& runtime) {
    if (auto attached = runtime.Extensions().Get<SandboxScheduler>()) {
        return *attached;
    }
    auto scheduler = std::make_shared<SandboxScheduler>(runtime);
    // The hook holds a weak pointer, so it does not keep the scheduler alive and does nothing once
    // it is gone.
    std::weak_ptr<SandboxScheduler> weak = scheduler;
    runtime.AddFrameHook(Engine::FrameStage::Services, [weak] {
        if (auto live = weak.lock()) {
            live->RunDue();
        }
    });
    runtime.Extensions().Set(scheduler);
    return *scheduler;
}

SandboxScheduler::SandboxScheduler(Engine::Runtime& runtime)
    : _runtime(runtime), _workerTasks(Engine::RunnableWorkerTasks(runtime.Options().Workers)) {
    if (_workerTasks == Engine::WorkerTasks::OnThread) {
        // Started in the constructor's body, when all the members WorkerLoop uses have been built.
        _worker = std::thread([this] { WorkerLoop(); });
    }
}

SandboxScheduler::~SandboxScheduler() {
    if (_workerTasks == Engine::WorkerTasks::Inline) {
        return;
    }
    {
        // Set under the lock, so the worker cannot miss it between checking its condition and
        // going to sleep.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _worker.join();
}

double SandboxScheduler::Now() const {
    return _runtime.GetTime().UnscaledTimeSinceStart();
}

SandboxScheduler::TaskId SandboxScheduler::OnMain(double delaySeconds, std::function<void()> task) {
    return Add(delaySeconds, false, std::move(task));
}

SandboxScheduler::TaskId SandboxScheduler::OnWorker(double delaySeconds,
                                                    std::function<void()> task) {
    return Add(delaySeconds, true, std::move(task));
}

SandboxScheduler::TaskId SandboxScheduler::Add(double delaySeconds, bool onWorker,
                                               std::function<void()> task) {
    TaskId id = _nextId++;
    // A negative delay counts as zero, which makes the task due at once but still leaves it to a
    // RunDue pass.
    _tasks.push_back({id, Now() + std::max(0.0, delaySeconds), onWorker, std::move(task)});
    return id;
}

bool SandboxScheduler::Cancel(TaskId id) {
    return std::erase_if(_tasks, [id](const Task& task) { return task.Id == id; }) > 0;
}

bool SandboxScheduler::IsPending(TaskId id) const {
    return std::any_of(_tasks.begin(), _tasks.end(),
                       [id](const Task& task) { return task.Id == id; });
}

void SandboxScheduler::RunDue() {
    const double now = Now();
    // Tasks added during this pass get this id or a higher one and are left for a later frame, so
    // a task that reschedules itself with no delay cannot loop here. With _nextId at 5, task 3 due
    // at 1.0 and task 4 due at 0.5, a pass at 1.2 runs 4, then 3; a task added by 4 becomes 5 and
    // waits.
    const TaskId newestAtStart = _nextId;
    while (true) {
        // Re-scanned each time: a task may cancel or schedule others.
        auto next = _tasks.end();
        for (auto it = _tasks.begin(); it != _tasks.end(); ++it) {
            if (it->Id < newestAtStart && it->Due <= now &&
                (next == _tasks.end() || it->Due < next->Due ||
                 (it->Due == next->Due && it->Id < next->Id))) {
                next = it;
            }
        }
        if (next == _tasks.end()) {
            return;
        }
        // Taken off the list before it runs, since the work may change _tasks. From here on Cancel
        // and IsPending return false for it.
        Task task = std::move(*next);
        _tasks.erase(next);
        if (task.OnWorker && _workerTasks == Engine::WorkerTasks::OnThread) {
            RunOnWorker(task.Work);
        } else {
            RunCaught(task.Work);
        }
    }
}

// A standard exception is logged and ends only its own task; the other due tasks still run.
void SandboxScheduler::RunCaught(std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        ReportFailure(error.what());
    }
}

// Passing a pointer to the caller's function is enough, because this does not return until the
// worker has finished with it.
void SandboxScheduler::RunOnWorker(std::function<void()>& work) {
    std::unique_lock lock(_mutex);
    _job = &work;
    _jobDone = false;
    _changed.notify_all();
    _changed.wait(lock, [this] { return _jobDone; });
    _job = nullptr;
}

void SandboxScheduler::WorkerLoop() {
    std::unique_lock lock(_mutex);
    while (true) {
        // _jobDone keeps the worker from running the same job twice while the main thread has yet
        // to wake and clear _job.
        _changed.wait(lock, [this] { return _stopping || (_job && !_jobDone); });
        if (_stopping) {
            return;
        }
        std::function<void()>* job = _job;
        // The job runs without the lock; it is taken again before _jobDone is set, so the waiting
        // main thread sees the change.
        lock.unlock();
        RunCaught(*job);
        lock.lock();
        _jobDone = true;
        _changed.notify_all();
    }
}

void SandboxScheduler::ReportFailure(const std::string& what) {
    _runtime.GetLog().Error("A sandbox service's answer failed: " + what);
}

}  // namespace Sdks
