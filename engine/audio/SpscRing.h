#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace Engine {

// A fixed ring between exactly one producer thread and one consumer thread. Neither side
// allocates, locks or waits: a full ring refuses a push, an empty one a pop.
template <class T>
class SpscRing {
public:
    // Holds capacity items; storage is allocated here, once.
    explicit SpscRing(size_t capacity) : _slots(capacity + 1) {}
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    // Producer side.
    bool Push(const T& item) {
        size_t tail = _tail.load(std::memory_order_relaxed);
        size_t next = Next(tail);
        if (next == _head.load(std::memory_order_acquire)) {
            return false;
        }
        _slots[tail] = item;
        _tail.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side.
    bool Pop(T& item) {
        size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) {
            return false;
        }
        item = _slots[head];
        _head.store(Next(head), std::memory_order_release);
        return true;
    }
    // The oldest item without taking it; null when empty.
    const T* Peek() const {
        size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) {
            return nullptr;
        }
        return &_slots[head];
    }

    size_t Capacity() const { return _slots.size() - 1; }

private:
    static_assert(std::atomic<size_t>::is_always_lock_free);

    size_t Next(size_t index) const { return index + 1 == _slots.size() ? 0 : index + 1; }

    std::vector<T> _slots;
    alignas(64) std::atomic<size_t> _head{0};
    alignas(64) std::atomic<size_t> _tail{0};
};

}  // namespace Engine
