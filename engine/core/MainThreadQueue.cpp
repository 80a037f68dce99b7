#include "engine/core/MainThreadQueue.h"

#include <exception>

namespace Engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) {
        return;
    }
    std::lock_guard lock(_mutex);
    _items.push_back(std::move(work));
}

size_t MainThreadQueue::Drain(const std::function<void(std::string_view)>& onError) {
    // Take the batch under the lock and run it outside, so items can post (and other threads
    // keep posting) without waiting for the batch to finish.
    {
        std::lock_guard lock(_mutex);
        _draining.swap(_items);
    }
    size_t ran = 0;
    for (auto& work : _draining) {
        try {
            ++ran;
            work();
        } catch (const std::exception& error) {
            if (onError) {
                onError(error.what());
            }
        } catch (...) {
            if (onError) {
                onError("unknown exception");
            }
        }
    }
    _draining.clear();
    return ran;
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _items.size();
}

}  // namespace Engine
