#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {

// Services that layers above the engine attach to a runtime (the phone SDKs' stand-ins), one
// per type. The runtime owns them and lets them go after the world, so a component may still
// reach them while it is destroyed. Main thread only.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry() { Clear(); }

    // Replaces any service of the same type.
    template <class T>
    void Set(std::shared_ptr<T> service) {
        Remove<T>();
        _entries.emplace_back(std::type_index(typeid(T)), std::move(service));
    }
    // None when nothing of that type was attached.
    template <class T>
    std::shared_ptr<T> Get() const {
        for (const auto& [type, service] : _entries) {
            if (type == std::type_index(typeid(T))) {
                return std::static_pointer_cast<T>(service);
            }
        }
        return nullptr;
    }
    template <class T>
    void Remove() {
        std::erase_if(_entries,
                      [](const auto& entry) { return entry.first == std::type_index(typeid(T)); });
    }
    // The latest attached goes first, so a service goes before those it was built on.
    void Clear() {
        while (!_entries.empty()) {
            _entries.pop_back();
        }
    }

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _entries;
};

}  // namespace Engine
