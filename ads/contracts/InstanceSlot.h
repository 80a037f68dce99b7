#pragma once

#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"

namespace OrbAds {

// The registered instance of one of the package's managers. A component claims the slot when
// it is created unless a live one holds it; a second copy stays unregistered and is never
// destroyed. The slot reads as none once its object is destroyed.
template <class T>
class InstanceSlot {
public:
    void Claim(T& candidate) {
        if (!_instance) {
            _instance = Engine::Ref<T>(candidate);
        }
    }
    // The registered instance, or none, without searching.
    Engine::Ref<T> Registered() const { return _instance; }
    // The registered instance; when none is live, the first active T in the loaded scenes,
    // which is registered.
    Engine::Ref<T> RegisteredOrSearch() {
        if (!_instance && Engine::Runtime::TryCurrent()) {
            _instance = Engine::Ref<T>(Engine::FindObjectOfType<T>());
        }
        return _instance;
    }

private:
    Engine::Ref<T> _instance;
};

}  // namespace OrbAds
