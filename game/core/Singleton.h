#pragma once

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/object/World.h"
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
        // That message names neither the type nor the place; this one does.
        Engine::LogError(std::string("  (the ") + std::string(T::StaticType().FullName) +
                         " asked for in the scene \"" + ActiveSceneName() + "\")");
    }

protected:
    void Awake() override {
        if (!_singletonInstance) {
            _singletonInstance = Engine::Ref<T>(static_cast<T*>(this));
        }
    }

private:
    static std::string ActiveSceneName() {
        return Engine::Runtime::Current().GetWorld().ActiveScene().Name();
    }

    static inline Engine::Ref<T> _singletonInstance;
};

}  // namespace GlimmoEncore
