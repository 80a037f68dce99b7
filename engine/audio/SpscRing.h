#pragma once

#include <algorithm>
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
    // How many items a push would take now; only grows until the producer pushes again.
    size_t Room() const {
        return Capacity() -
               Used(_head.load(std::memory_order_acquire), _tail.load(std::memory_order_relaxed));
    }
    // Pushes the first items that fit, in order, as one publication; returns how many.
    size_t PushSome(const T* items, size_t count) {
        size_t tail = _tail.load(std::memory_order_relaxed);
        size_t head = _head.load(std::memory_order_acquire);
        size_t pushed = std::min(count, Capacity() - Used(head, tail));
        size_t first = std::min(pushed, _slots.size() - tail);
        std::copy_n(items, first, _slots.begin() + static_cast<std::ptrdiff_t>(tail));
        std::copy_n(items + first, pushed - first, _slots.begin());
        _tail.store(Advance(tail, pushed), std::memory_order_release);
        return pushed;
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
    // How many items a pop would find now; only grows until the consumer pops again.
    size_t Available() const {
        return Used(_head.load(std::memory_order_relaxed), _tail.load(std::memory_order_acquire));
    }
    // Takes up to count of the oldest items into out, oldest first; returns how many.
    size_t PopSome(T* out, size_t count) {
        size_t head = _head.load(std::memory_order_relaxed);
        size_t tail = _tail.load(std::memory_order_acquire);
        size_t popped = std::min(count, Used(head, tail));
        size_t first = std::min(popped, _slots.size() - head);
        std::copy_n(_slots.begin() + static_cast<std::ptrdiff_t>(head), first, out);
        std::copy_n(_slots.begin(), popped - first, out + first);
        _head.store(Advance(head, popped), std::memory_order_release);
        return popped;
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
    size_t Advance(size_t index, size_t by) const {
        size_t moved = index + by;
        return moved >= _slots.size() ? moved - _slots.size() : moved;
    }
    size_t Used(size_t head, size_t tail) const {
        return tail >= head ? tail - head : tail + _slots.size() - head;
    }

    std::vector<T> _slots;
    alignas(64) std::atomic<size_t> _head{0};
    alignas(64) std::atomic<size_t> _tail{0};
};

}  // namespace Engine
