#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace Engine {

class Scheduler;
struct RoutineEntry;
class RoutinePromise;

// The return type of a routine: a C++20 coroutine that the scheduler resumes once per frame
// or when its wait is over. Created suspended; StartRoutine runs it at once until its first wait.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Discard();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Discard(); }

    // Hands the coroutine frame to the scheduler, which owns it from then on.
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine inside another runs it on the same component and waits for its end.
    auto operator co_await() &&;

private:
    void Discard() {
        if (_handle) {
            _handle.destroy();
        }
    }
    Handle _handle;
};

class RoutinePromise {
public:
    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { Error = std::current_exception(); }

    RoutineEntry* Entry = nullptr;
    std::exception_ptr Error;
};

// Identifies a started routine; stays valid (and reads as ended) after the routine is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint64_t id, std::weak_ptr<Scheduler> scheduler)
        : _id(id), _scheduler(std::move(scheduler)) {}

    uint64_t Id() const { return _id; }
    bool IsRunning() const;
    explicit operator bool() const { return _id != 0; }
    void Stop() const;

    // Waits until this routine has finished or was stopped.
    auto operator co_await() const;

private:
    uint64_t _id = 0;
    std::weak_ptr<Scheduler> _scheduler;
};

}  // namespace Engine

#include "engine/routine/Waits.h"
