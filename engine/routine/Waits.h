#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/routine/AsyncOperation.h"
#include "engine/routine/Routine.h"

namespace Engine {

// How a suspended routine tells the scheduler what it waits for (implemented by Scheduler).
namespace RoutineWaits {
void Scaled(RoutineEntry& entry, double seconds);
void Real(RoutineEntry& entry, double seconds);
void Frame(RoutineEntry& entry);
void Until(RoutineEntry& entry, std::function<bool()> condition);
void Operation(RoutineEntry& entry, std::shared_ptr<const AsyncOperation> operation);
// Runs the child at once; false when it finished without waiting, so the caller goes on.
bool Nested(RoutineEntry& entry, Routine::Handle child);
// False when the routine has already ended, so the caller goes on at once.
bool OtherRoutine(RoutineEntry& entry, uint64_t id, const std::weak_ptr<Scheduler>& scheduler);
}  // namespace RoutineWaits

// Seconds of scaled game time; frozen while the time scale is 0. Always lasts at least a frame.
struct WaitSeconds {
    double Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineWaits::Scaled(*h.promise().Entry, Seconds);
    }
    void await_resume() const noexcept {}
};

// Seconds of real (unscaled) time; runs on while the time scale is 0.
struct WaitRealSeconds {
    double Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { RoutineWaits::Real(*h.promise().Entry, Seconds); }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after that frame's updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { RoutineWaits::Frame(*h.promise().Entry); }
    void await_resume() const noexcept {}
};

// Checked once per frame after the updates; goes on at once when already true.
struct WaitUntil {
    std::function<bool()> Condition;
    bool await_ready() const { return Condition(); }
    void await_suspend(Routine::Handle h) const {
        RoutineWaits::Until(*h.promise().Entry, Condition);
    }
    void await_resume() const noexcept {}
};

// Until an asynchronous operation is done; goes on at once when it already is.
struct WaitForOperation {
    std::shared_ptr<const AsyncOperation> Operation;
    bool await_ready() const noexcept { return !Operation || Operation->IsDone(); }
    void await_suspend(Routine::Handle h) const {
        RoutineWaits::Operation(*h.promise().Entry, Operation);
    }
    void await_resume() const noexcept {}
};

template <class T>
requires std::is_base_of_v<AsyncOperation, T> WaitForOperation
operator co_await(const std::shared_ptr<T>& operation) {
    return WaitForOperation{operation};
}

inline auto Routine::operator co_await() && {
    struct NestedAwaiter {
        Handle Child;
        bool await_ready() const noexcept { return !Child; }
        bool await_suspend(Handle h) { return RoutineWaits::Nested(*h.promise().Entry, Child); }
        void await_resume() const noexcept {}
    };
    return NestedAwaiter{Release()};
}

inline auto RoutineHandle::operator co_await() const {
    struct HandleAwaiter {
        uint64_t Id;
        std::weak_ptr<Scheduler> Owner;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Routine::Handle h) const {
            return RoutineWaits::OtherRoutine(*h.promise().Entry, Id, Owner);
        }
        void await_resume() const noexcept {}
    };
    return HandleAwaiter{_id, _scheduler};
}

}  // namespace Engine
