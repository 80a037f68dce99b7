#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"

namespace OrbAds {

// Base of a component type T of which one instance serves the whole run: Instance finds it in
// the loaded scenes or makes one that survives scene changes. Once any T is destroyed the run
// is taken to be ending, and Instance gives none from then on. Its state is kept per type and
// per run of the engine.
template <class T>
class Singleton : public Engine::Component {
public:
    static T* Instance();

protected:
    void OnDestroy() override;

private:
    // Starts the state afresh when a new run of the engine is current.
    static void Refresh();

    static inline Engine::Ref<T> _instance;
    // Recursive: a T made here may ask for Instance from its own Awake, while this holds it.
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
    static inline uint64_t _runtimeSerial = 0;
};

}  // namespace OrbAds

#include "ads/bootstrap/Singleton.inl"
