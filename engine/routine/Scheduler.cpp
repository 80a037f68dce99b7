/*
 * Runs coroutines on behalf of components: Resume lets one run to its next wait, the Wait
 * functions record what it waits for, and ResumeReady resumes those whose wait is over. Queues
 * hold an id and a wait serial instead of pointers, so records of ended or renewed waits are
 * recognised and dropped. A routine leaves through Finish or Kill, which both use Remove and then
 * wake whoever waited for it. Waits are compared with the frame count, so time must advance
 * between calls of ResumeReady.
 */
#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
// Absorbs the rounding of summed frame deltas, so a 1 s wait at 60 frames per second ends
// on frame 60 and not, by a hair, on frame 61.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Scheduler::Scheduler(const Time& time, Logger& log) : _time(time), _log(log) {}

Scheduler::~Scheduler() {
    // Destroying frames can run code that calls back in: the flag turns StopAllOf into a no-op,
    // and the entries are moved out of the map before the first frame goes.
    _tearingDown = true;
    auto entries = std::move(_entries);
    for (auto& [id, entry] : entries) {
        entry->Handle.destroy();
    }
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    GameObject& object = owner.GetGameObject();
    if (!object.ActiveInHierarchy() || !owner.IsAlive()) {
        _log.Error("A routine of " + std::string(owner.Type().FullName) + " could not start: '" +
                   object.Path() + "' is inactive");
        // The routine was not released yet, so its own destructor destroys the frame.
        return {};
    }
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    RoutineEntry& entry = Create(owner, handle, 0);
    // Copied before Resume, which destroys the entry if the routine ends without waiting; the
    // returned handle then already reads as ended.
    uint64_t id = entry.Id;
    Resume(entry);
    return RoutineHandle(id, weak_from_this());
}

// Registers the routine in its promise, its owner's list and the map; Remove has to undo the last
// two. The entry is allocated on its own, so the promise's pointer holds when the map grows. A
// nestedParent of 0 means none.
RoutineEntry& Scheduler::Create(Component& owner, Routine::Handle handle, uint64_t nestedParent) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->Host = this;
    entry->Id = _nextId++;
    entry->Handle = handle;
    entry->Owner = &owner;
    entry->NestedParent = nestedParent;
    handle.promise().Entry = entry.get();
    owner._routines.push_back(entry->Id);
    RoutineEntry& result = *entry;
    _entries.emplace(result.Id, std::move(entry));
    return result;
}

RoutineEntry* Scheduler::Find(uint64_t id) const {
    auto it = _entries.find(id);
    return it == _entries.end() ? nullptr : it->second.get();
}

// Finds the entry if it is still in the very wait the record was made for. A record with serial 3
// is stale once the routine has begun wait 4.
RoutineEntry* Scheduler::Waiting(uint64_t id, uint32_t serial) const {
    RoutineEntry* entry = Find(id);
    return entry && entry->Wait != RoutineWait::None && entry->WaitSerial == serial ? entry
                                                                                    : nullptr;
}

void Scheduler::Stop(uint64_t id) {
    if (RoutineEntry* entry = Find(id)) {
        Kill(*entry);
    }
}

void Scheduler::StopAllOf(Component& owner) {
    if (_tearingDown) {
        return;
    }
    // A copy, because each Stop erases its id from the owner's list. Ids that went with a stopped
    // parent are simply not found.
    std::vector<uint64_t> ids = owner._routines;
    for (uint64_t id : ids) {
        Stop(id);
    }
}

// The frame noted here keeps the wait from ending in the frame it began; the new serial makes all
// earlier records of this routine stale.
uint32_t Scheduler::BeginWait(RoutineEntry& entry, RoutineWait wait) {
    entry.Wait = wait;
    entry.SuspendFrame = _time.FrameCount();
    return ++entry.WaitSerial;
}

// Stores an absolute deadline: 1.5 s begun at 2.0 is due at 3.5. Zero seconds still waits for a
// later frame, as CollectTimed checks the frame too.
void Scheduler::WaitScaled(RoutineEntry& entry, double seconds) {
    uint32_t serial = BeginWait(entry, RoutineWait::Scaled);
    _scaled.push({_time.TimeSinceStart() + seconds, entry.Id, serial});
}

void Scheduler::WaitReal(RoutineEntry& entry, double seconds) {
    uint32_t serial = BeginWait(entry, RoutineWait::Real);
    _real.push({_time.UnscaledTimeSinceStart() + seconds, entry.Id, serial});
}

void Scheduler::WaitFrame(RoutineEntry& entry) {
    uint32_t serial = BeginWait(entry, RoutineWait::Frame);
    _frame.push_back({entry.Id, serial});
}

void Scheduler::WaitUntil(RoutineEntry& entry, std::function<bool()> condition) {
    uint32_t serial = BeginWait(entry, RoutineWait::Until);
    entry.Condition = std::move(condition);
    _polled.push_back({entry.Id, serial});
}

void Scheduler::WaitOperation(RoutineEntry& entry,
                              std::shared_ptr<const AsyncOperation> operation) {
    uint32_t serial = BeginWait(entry, RoutineWait::Operation);
    entry.Operation = std::move(operation);
    _polled.push_back({entry.Id, serial});
}

// Returns true if the parent must stay suspended, false if it can go on at once. The parent is
// running throughout, so a stop during the child's first run merely flags it and `entry` stays
// valid.
bool Scheduler::WaitNested(RoutineEntry& entry, Routine::Handle child) {
    // The child never starts. Staying suspended returns control to the parent's Resume, which then
    // carries out the stop.
    if (entry.StopRequested) {
        child.destroy();
        BeginWait(entry, RoutineWait::Nested);
        return true;
    }
    RoutineEntry& nested = Create(*entry.Owner, child, entry.Id);
    BeginWait(entry, RoutineWait::Nested);
    entry.Awaited = nested.Id;
    Resume(nested);
    // A child that ended without waiting has already cleared the wait: go on at once.
    return entry.Wait == RoutineWait::Nested;
}

bool Scheduler::WaitOther(RoutineEntry& entry, uint64_t id) {
    RoutineEntry* other = Find(id);
    // A routine waiting for itself would never wake, so that counts as nothing to wait for.
    if (!other || other == &entry) {
        return false;
    }
    BeginWait(entry, RoutineWait::Other);
    entry.Awaited = id;
    other->Waiters.push_back(entry.Id);
    return true;
}

// The old wait is cleared before the coroutine runs, since its next co_await fills in the same
// fields. Afterwards the entry may be destroyed, so callers must not touch it unless they know it
// lives.
void Scheduler::Resume(RoutineEntry& entry) {
    entry.Wait = RoutineWait::None;
    entry.Condition = nullptr;
    entry.Operation.reset();
    entry.Running = true;
    entry.Handle.resume();
    entry.Running = false;
    if (entry.Handle.done()) {
        Finish(entry);
    } else if (entry.StopRequested) {
        Kill(entry);
    }
}

// An exception ends up in the log and is not passed on: the parent and the waiters continue as
// after a normal end.
void Scheduler::Finish(RoutineEntry& entry) {
    if (std::exception_ptr error = entry.Handle.promise().Error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            LogFailure(entry, e.what());
        } catch (...) {
            LogFailure(entry, "an unknown error");
        }
    }
    // Taken out first, because Remove destroys the entry.
    uint64_t id = entry.Id;
    uint64_t parentId = entry.NestedParent;
    std::vector<uint64_t> waiters = std::move(entry.Waiters);
    Remove(entry);
    if (RoutineEntry* parent = Find(parentId);
        parent && parent->Wait == RoutineWait::Nested && parent->Awaited == id) {
        if (parent->Running) {
            parent->Wait = RoutineWait::None;  // still inside its co_await; it goes on from there
        } else {
            Resume(*parent);
        }
    }
    // Each waiter is looked up afresh, as resuming one may stop another.
    for (uint64_t waiterId : waiters) {
        if (RoutineEntry* waiter = Find(waiterId); waiter && waiter->Wait == RoutineWait::Other &&
                                                   waiter->Awaited == id && !waiter->Running) {
            Resume(*waiter);
        }
    }
}

void Scheduler::Kill(RoutineEntry& entry) {
    // A coroutine frame must not be destroyed while it executes; Resume kills it at its next
    // suspension.
    if (entry.Running) {
        entry.StopRequested = true;
        return;
    }
    uint64_t id = entry.Id;
    uint64_t child = entry.Wait == RoutineWait::Nested ? entry.Awaited : 0;
    uint64_t parentId = entry.NestedParent;
    std::vector<uint64_t> waiters = std::move(entry.Waiters);
    Remove(entry);
    // Stopped after the parent's removal, so the child's own Kill finds no parent to wake.
    if (child) {
        Stop(child);
    }
    // Whoever waited for a stopped routine goes on in the next frame.
    if (RoutineEntry* parent = Find(parentId);
        parent && parent->Wait == RoutineWait::Nested && parent->Awaited == id) {
        WaitFrame(*parent);
    }
    for (uint64_t waiterId : waiters) {
        if (RoutineEntry* waiter = Find(waiterId);
            waiter && waiter->Wait == RoutineWait::Other && waiter->Awaited == id) {
            WaitFrame(*waiter);
        }
    }
}

// Everything is unregistered before the frame is destroyed, so code called from its destructors no
// longer finds this id. `owned` keeps the entry alive until the end of the function; the caller's
// reference dangles after that.
void Scheduler::Remove(RoutineEntry& entry) {
    auto it = _entries.find(entry.Id);
    std::unique_ptr<RoutineEntry> owned = std::move(it->second);
    _entries.erase(it);
    std::erase(owned->Owner->_routines, owned->Id);
    // Destroying the frame runs the routine's local destructors, which may call back in.
    owned->Handle.destroy();
}

void Scheduler::CollectTimed(TimedQueue& queue, double now, std::vector<Pending>& ready) {
    std::vector<Timed> later;
    const int64_t frame = _time.FrameCount();
    while (!queue.empty() && queue.top().Until <= now + kTimeEpsilon) {
        Timed timed = queue.top();
        queue.pop();
        // Stopping a routine leaves its record in the queue; it is discarded here once due.
        RoutineEntry* entry = Waiting(timed.Id, timed.Serial);
        if (!entry) {
            continue;
        }
        if (entry->SuspendFrame >= frame) {
            later.push_back(timed);  // began waiting in this very frame
        } else {
            ready.push_back({timed.Id, timed.Serial});
        }
    }
    // Put back only after the loop, which would otherwise pop the same due record again without
    // end.
    for (const Timed& timed : later) {
        queue.push(timed);
    }
}

// A null operation counts as done, an empty condition as not done. A condition that throws kills
// its routine, so after false the entry may be gone.
bool Scheduler::PolledDone(RoutineEntry& entry) {
    if (entry.Wait == RoutineWait::Operation) {
        return !entry.Operation || entry.Operation->IsDone();
    }
    try {
        return entry.Condition && entry.Condition();
    } catch (const std::exception& e) {
        LogFailure(entry, e.what());
    } catch (...) {
        LogFailure(entry, "an unknown error");
    }
    Kill(entry);
    return false;
}

// Collects everything that is due, then resumes it. Waits begun meanwhile go to the live queues
// and are left for a later frame. A routine must not call this itself: it would clear the lists
// being walked.
void Scheduler::ResumeReady() {
    const int64_t frame = _time.FrameCount();
    // Member scratch lists: a frame with waiting routines allocates nothing.
    std::vector<Pending>& ready = _ready;
    ready.clear();
    CollectTimed(_scaled, _time.TimeSinceStart(), ready);
    CollectTimed(_real, _time.UnscaledTimeSinceStart(), ready);

    std::vector<Pending>& frameWaits = _scratch;
    frameWaits.clear();
    // The swap empties _frame, so waits that are too young can be pushed back while the old list
    // is walked.
    frameWaits.swap(_frame);
    for (const Pending& pending : frameWaits) {
        RoutineEntry* entry = Waiting(pending.Id, pending.Serial);
        if (!entry) {
            continue;
        }
        (entry->SuspendFrame < frame ? ready : _frame).push_back(pending);
    }

    std::vector<Pending>& polled = _scratch;
    polled.clear();
    polled.swap(_polled);
    for (const Pending& pending : polled) {
        RoutineEntry* entry = Waiting(pending.Id, pending.Serial);
        if (!entry) {
            continue;
        }
        bool done = entry->SuspendFrame < frame && PolledDone(*entry);
        if (done) {
            ready.push_back(pending);
        } else if (Waiting(pending.Id, pending.Serial)) {
            _polled.push_back(pending);
        }
    }

    // Ids grow with each start, so routines resume in the order they were started, whichever queue
    // they came from: 7 from a timer and 3 from a frame wait run as 3, 7.
    std::sort(ready.begin(), ready.end(),
              [](const Pending& a, const Pending& b) { return a.Id < b.Id; });
    for (const Pending& pending : ready) {
        // A routine resumed earlier in this loop may have stopped this one.
        if (RoutineEntry* entry = Waiting(pending.Id, pending.Serial)) {
            Resume(*entry);
        }
    }
}

// Reads the owner through the entry, so it has to be called before Remove.
void Scheduler::LogFailure(const RoutineEntry& entry, const std::string& what) const {
    _log.Error("A routine of " + std::string(entry.Owner->Type().FullName) + " on '" +
               entry.Owner->GetGameObject().Path() + "' failed: " + what);
}

namespace RoutineWaits {
void Scaled(RoutineEntry& entry, double seconds) {
    entry.Host->WaitScaled(entry, seconds);
}
void Real(RoutineEntry& entry, double seconds) {
    entry.Host->WaitReal(entry, seconds);
}
void Frame(RoutineEntry& entry) {
    entry.Host->WaitFrame(entry);
}
void Until(RoutineEntry& entry, std::function<bool()> condition) {
    entry.Host->WaitUntil(entry, std::move(condition));
}
void Operation(RoutineEntry& entry, std::shared_ptr<const AsyncOperation> operation) {
    entry.Host->WaitOperation(entry, std::move(operation));
}
bool Nested(RoutineEntry& entry, Routine::Handle child) {
    return entry.Host->WaitNested(entry, child);
}
// Returns false, so the caller doesn't wait, when the other routine's scheduler is gone or is not
// the one running this entry.
bool OtherRoutine(RoutineEntry& entry, uint64_t id, const std::weak_ptr<Scheduler>& scheduler) {
    auto owner = scheduler.lock();
    return owner.get() == entry.Host && entry.Host->WaitOther(entry, id);
}
}  // namespace RoutineWaits

bool RoutineHandle::IsRunning() const {
    auto scheduler = _scheduler.lock();
    return scheduler && scheduler->IsRunning(_id);
}

void RoutineHandle::Stop() const {
    if (auto scheduler = _scheduler.lock()) {
        scheduler->Stop(_id);
    }
}

}  // namespace Engine
