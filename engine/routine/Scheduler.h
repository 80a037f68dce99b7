#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/routine/Routine.h"

namespace Engine {

class Component;
class Logger;
class Time;

enum class RoutineWait { None, Scaled, Real, Frame, Until, Operation, Nested, Other };

// One started routine. The scheduler owns it and its coroutine frame.
struct RoutineEntry {
    Scheduler* Host = nullptr;
    uint64_t Id = 0;  // also the start order
    Routine::Handle Handle;
    Component* Owner = nullptr;
    RoutineWait Wait = RoutineWait::None;
    uint32_t WaitSerial = 0;  // tells a current wait from a stale record of an earlier one
    int64_t SuspendFrame = 0;
    std::function<bool()> Condition;
    std::shared_ptr<const AsyncOperation> Operation;
    uint64_t Awaited = 0;       // the nested child or other routine waited for
    uint64_t NestedParent = 0;  // the routine that awaits this one as a nested call
    std::vector<uint64_t> Waiters;
    bool Running = false;
    bool StopRequested = false;
};

// Runs routines: each frame, after the updates, it resumes those whose wait is over in the
// order they were started. Routines belong to a component and never outlive it.
class Scheduler : public std::enable_shared_from_this<Scheduler> {
public:
    Scheduler(const Time& time, Logger& log);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    // A routine that is running right now ends at its next wait.
    void Stop(uint64_t id);
    void StopAllOf(Component& owner);
    bool IsRunning(uint64_t id) const { return _entries.contains(id); }
    size_t Count() const { return _entries.size(); }

    void ResumeReady();

    void WaitScaled(RoutineEntry& entry, double seconds);
    void WaitReal(RoutineEntry& entry, double seconds);
    void WaitFrame(RoutineEntry& entry);
    void WaitUntil(RoutineEntry& entry, std::function<bool()> condition);
    void WaitOperation(RoutineEntry& entry, std::shared_ptr<const AsyncOperation> operation);
    bool WaitNested(RoutineEntry& entry, Routine::Handle child);
    bool WaitOther(RoutineEntry& entry, uint64_t id);

private:
    struct Timed {
        double Until;
        uint64_t Id;
        uint32_t Serial;
        bool operator>(const Timed& other) const {
            return Until != other.Until ? Until > other.Until : Id > other.Id;
        }
    };
    struct Pending {
        uint64_t Id;
        uint32_t Serial;
    };
    using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

    RoutineEntry& Create(Component& owner, Routine::Handle handle, uint64_t nestedParent);
    RoutineEntry* Find(uint64_t id) const;
    RoutineEntry* Waiting(uint64_t id, uint32_t serial) const;
    uint32_t BeginWait(RoutineEntry& entry, RoutineWait wait);
    void Resume(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    void Kill(RoutineEntry& entry);
    void Remove(RoutineEntry& entry);
    void CollectTimed(TimedQueue& queue, double now, std::vector<Pending>& ready);
    bool PolledDone(RoutineEntry& entry);
    void LogFailure(const RoutineEntry& entry, const std::string& what) const;

    const Time& _time;
    Logger& _log;
    std::unordered_map<uint64_t, std::unique_ptr<RoutineEntry>> _entries;
    TimedQueue _scaled;
    TimedQueue _real;
    std::vector<Pending> _frame;
    std::vector<Pending> _polled;
    std::vector<Pending> _scratch;
    std::vector<Pending> _ready;
    uint64_t _nextId = 1;
    bool _tearingDown = false;
};

}  // namespace Engine
