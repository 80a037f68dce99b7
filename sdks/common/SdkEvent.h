#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Sdks {

// Who a handler belongs to, so the same handler can be removed again: the subscriber and a
// number of its own for each of its handlers.
struct HandlerKey {
    const void* Owner = nullptr;
    int Handler = 0;

    bool operator==(const HandlerKey&) const = default;
};

// An SDK event with any number of handlers. Adding the same key twice subscribes it twice, and
// Remove takes away the most recent subscription of a key, so a subscriber that removes before
// it adds is subscribed exactly once. The SDK raises it from whichever thread it answers on;
// subscribers may add and remove from any thread, also from inside a handler.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(HandlerKey key, Handler handler) {
        std::lock_guard lock(_mutex);
        _handlers.emplace_back(key, std::move(handler));
    }

    // False when the key was not subscribed.
    bool Remove(HandlerKey key) {
        std::lock_guard lock(_mutex);
        for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
            if (it->first == key) {
                _handlers.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    // Every handler of this moment, in the order they were added.
    void Raise(Args... args) const {
        std::vector<std::pair<HandlerKey, Handler>> handlers;
        {
            std::lock_guard lock(_mutex);
            handlers = _handlers;
        }
        for (auto& entry : handlers) {
            entry.second(args...);
        }
    }

    size_t Count() const {
        std::lock_guard lock(_mutex);
        return _handlers.size();
    }
    size_t Count(HandlerKey key) const {
        std::lock_guard lock(_mutex);
        size_t count = 0;
        for (const auto& entry : _handlers) {
            count += entry.first == key ? 1 : 0;
        }
        return count;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<HandlerKey, Handler>> _handlers;
};

}  // namespace Sdks
