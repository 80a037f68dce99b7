#pragma once

#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace OrbAds {

// Brings the ads object tree into being: made before the first scene loads, it builds the
// "OrbAds" template one frame after it starts and then goes away.
class AdsLoader : public Engine::Component {
    ENGINE_TYPE("OrbAds.AdsLoader")
public:
    // The object that carries the loader while it works.
    static inline Engine::Ref<Engine::GameObject> go;

    // Run by the app at process start, before the first scene loads.
    static void OnRuntimeInitialized();

protected:
    void Start() override;

private:
    Engine::Routine Bootstrap();

    // The run of the engine in which the bootstrap was made, so it is made once per run.
    static inline uint64_t _run = 0;
};

}  // namespace OrbAds
