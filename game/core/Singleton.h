#pragma once

#include <string_view>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"

namespace GlimmoEncore {

// The game's scene singleton: the first instance created registers itself; a lookup finds the
// first live one in the loaded scenes when none is registered, and never creates one. A
// registered instance whose object was destroyed counts as none.
template <class T>
class Singleton : public Engine::Component {
public:
    static constexpr std::string_view NO_INSTANCE_FOUND_ERROR =
        "No instance of singleton found in the scene.";

    // The registered instance, or none (after logging NO_INSTANCE_FOUND_ERROR as an error).
    static Engine::Ref<T> Instance() {
        if (!_singletonInstance) {
            FindOrCreateInstance();
        }
        return _singletonInstance;
    }

    static void FindOrCreateInstance() {
        if (T* found = Engine::FindObjectOfType<T>()) {
            _singletonInstance = Engine::Ref<T>(found);
            return;
        }
        Engine::LogError(NO_INSTANCE_FOUND_ERROR);
    }

protected:
    void Awake() override {
        if (!_singletonInstance) {
            _singletonInstance = Engine::Ref<T>(static_cast<T*>(this));
        }
    }

private:
    static inline Engine::Ref<T> _singletonInstance;
};

}  // namespace GlimmoEncore
